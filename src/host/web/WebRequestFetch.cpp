// Web requests in the page: the browser's fetch, with the same rules as the desktop client (http
// and https only, no redirects followed, both time-outs always set, a size cap on the body). The
// answer arrives from the browser's event loop; the game polls IsDone from its frames as on desktop.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "host/platform/Platform.h"
#include "host/services/WebClient.h"

namespace host {

namespace {
constexpr long kDefaultConnectTimeoutMs = 5000;
constexpr long kDefaultTotalTimeoutMs = 10000;
}  // namespace

// The answer as the page delivers it; the request's state is exactly this.
struct FetchAnswer {
    bool done = false;
    bool hasError = false;
    std::string error;
    long statusCode = 0;
    std::string text;

    void Finish(bool failed, std::string message, long status, std::string body) {
        hasError = failed;
        error = std::move(message);
        statusCode = status;
        text = std::move(body);
        done = true;
    }
};

struct WebRequest::State : FetchAnswer {};

// Requests in flight by id; the page's answer finds its state here even if the request was dropped.
std::map<int, std::shared_ptr<FetchAnswer>>& InFlight() {
    static std::map<int, std::shared_ptr<FetchAnswer>> inFlight;
    return inFlight;
}

}  // namespace host

// The first answer byte must come within the connect time-out and the whole body within the total.
// clang-format off
EM_JS(void, tw_web_fetch_start, (int id, const char* url, double connectMs, double totalMs, double maxBytes), {
    const target = UTF8ToString(url);
    const controller = new AbortController();
    let phase = "connect";
    const finish = (status, bytes, error) => {
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        const body = bytes || new Uint8Array(0);
        const ptr = _malloc(body.length + 1);
        HEAPU8.set(body, ptr);
        const err = error ? error : "";
        const errLen = lengthBytesUTF8(err) + 1;
        const errPtr = _malloc(errLen);
        stringToUTF8(err, errPtr, errLen);
        _tw_web_fetch_done(id, status, ptr, body.length, errPtr);
        _free(ptr);
        _free(errPtr);
    };
    const connectTimer = setTimeout(() => { if (phase === "connect") controller.abort("connect"); }, connectMs);
    const totalTimer = setTimeout(() => controller.abort("total"), totalMs);
    fetch(target, {redirect: "manual", signal: controller.signal, cache: "no-store"})
        .then(async (response) => {
            phase = "body";
            if (response.type === "opaqueredirect") return finish(0, null, "redirects are not followed");
            const reader = response.body ? response.body.getReader() : null;
            const parts = [];
            let size = 0;
            while (reader) {
                const {done, value} = await reader.read();
                if (done) break;
                size += value.length;
                if (size > maxBytes) {
                    controller.abort("size");
                    return finish(response.status, null, "response body larger than " + maxBytes + " bytes");
                }
                parts.push(value);
            }
            const all = new Uint8Array(size);
            let at = 0;
            for (const p of parts) { all.set(p, at); at += p.length; }
            finish(response.status, all, "");
        })
        .catch((e) => {
            const why = controller.signal.reason;
            finish(0, null, why === "connect" ? "connection timed out after " + connectMs + " ms"
                          : why === "total" ? "request timed out after " + totalMs + " ms"
                          : "request failed: " + (e && e.message ? e.message : e));
        });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_fetch_done(int id, int status, const char* body, int length,
                                                       const char* error) {
    auto& inFlight = host::InFlight();
    auto it = inFlight.find(id);
    if (it == inFlight.end()) return;
    std::shared_ptr<host::FetchAnswer> state = std::move(it->second);
    inFlight.erase(it);
    std::string message = error != nullptr ? error : "";
    std::string text(body, static_cast<size_t>(length));
    if (!message.empty())
        state->Finish(true, std::move(message), status, std::move(text));
    else if (status >= 400)
        state->Finish(true, "HTTP " + std::to_string(status), status, std::move(text));
    else
        state->Finish(false, {}, status, std::move(text));
    host::Platform::Wake();  // a resting page looks at the answer on its next frame
}

namespace host {

WebRequest::WebRequest(std::string url, std::shared_ptr<State> state)
    : url_(std::move(url)), state_(std::move(state)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    auto state = std::make_shared<State>();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), state));
    const std::string& target = request->url_;
    if (target.rfind("http://", 0) != 0 && target.rfind("https://", 0) != 0) {
        state->Finish(true, "only http and https are allowed", 0, {});
        return request;
    }
    static int nextId = 1;
    int id = nextId++;
    InFlight()[id] = state;
    long connect = options.connectTimeoutMs > 0 ? options.connectTimeoutMs : kDefaultConnectTimeoutMs;
    long total = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : kDefaultTotalTimeoutMs;
    tw_web_fetch_start(id, target.c_str(), static_cast<double>(connect), static_cast<double>(total),
                       static_cast<double>(options.maxBodyBytes));
    return request;
}

bool WebRequest::IsDone() const {
    return state_->done;
}
bool WebRequest::HasError() const {
    return state_->hasError;
}
std::string WebRequest::Error() const {
    return state_->error;
}
long WebRequest::StatusCode() const {
    return state_->statusCode;
}
std::string WebRequest::Text() const {
    return state_->text;
}
const std::string& WebRequest::Url() const {
    return url_;
}

}  // namespace host
