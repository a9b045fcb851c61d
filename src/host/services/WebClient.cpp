#include "host/services/WebClient.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

namespace host {
namespace {

constexpr long kDefaultConnectTimeoutMs = 5000;
constexpr long kDefaultTotalTimeoutMs = 10000;

// curl_global_init is not safe to race and must run before the first handle is made.
CURLcode GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

// Every worker thread, so that none is still inside the TLS library while the process exits.
// At exit the registry wakes every transfer in flight, which then stops at once, and joins the
// threads: nothing waits on the network, because a transfer parked in a host name lookup leaves
// the lookup's own thread behind (CURLOPT_QUICK_EXIT) instead of waiting for it. The registry is
// made after curl's global set-up, so its destructor runs before the library's own clean-up.
class Workers {
public:
    static Workers& Instance() {
        static Workers workers;
        return workers;
    }
    ~Workers() {
        std::vector<std::thread> all;
        {
            std::lock_guard lock(mutex_);
            aborting_ = true;
            for (CURLM* multi : inFlight_) curl_multi_wakeup(multi);
            all.swap(threads_);
        }
        for (auto& t : all)
            if (t.joinable()) t.join();
    }
    void Add(std::thread thread) {
        std::lock_guard lock(mutex_);
        // Finished threads are joined here, so the list stays as long as the requests in flight.
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (finished_.count(it->get_id()) != 0) {
                finished_.erase(it->get_id());
                it->join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        threads_.push_back(std::move(thread));
    }
    void MarkFinished(std::thread::id id) {
        std::lock_guard lock(mutex_);
        finished_.insert(id);
    }
    // A transfer registers while it runs so that exit can wake it; false once exit has begun.
    bool Enter(CURLM* multi) {
        std::lock_guard lock(mutex_);
        if (aborting_) return false;
        inFlight_.insert(multi);
        return true;
    }
    void Leave(CURLM* multi) {
        std::lock_guard lock(mutex_);
        inFlight_.erase(multi);
    }
    bool Aborting() {
        std::lock_guard lock(mutex_);
        return aborting_;
    }

private:
    std::mutex mutex_;
    bool aborting_ = false;
    std::vector<std::thread> threads_;
    std::set<std::thread::id> finished_;
    std::set<CURLM*> inFlight_;
};

// Drives one easy handle to its end through a multi handle of its own, so that exit can wake it
// out of its wait; the transfer's result, or CURLE_ABORTED_BY_CALLBACK when exit stopped it.
CURLcode RunTransfer(CURL* curl) {
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    Workers& workers = Workers::Instance();
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
    } else if (workers.Enter(multi)) {
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                for (CURLMsg* msg = curl_multi_info_read(multi, &left); msg != nullptr;
                     msg = curl_multi_info_read(multi, &left))
                    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
                break;
            }
            if (workers.Aborting()) break;
            // Time-outs are curl's: it wakes the poll itself when one is due.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        workers.Leave(multi);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

struct Transfer {
    std::string body;
    size_t maxBodyBytes = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

}  // namespace

struct WebRequest::State {
    mutable std::mutex mutex;
    std::atomic<bool> done{false};
    bool hasError = false;
    std::string error;
    long statusCode = 0;
    std::string text;

    // Runs on the worker thread; everything it needs is owned by the state or passed by value.
    void Perform(const std::string& url, WebRequestOptions options);

    void Finish(bool failed, std::string message, long status, std::string body) {
        {
            std::lock_guard lock(mutex);
            hasError = failed;
            error = std::move(message);
            statusCode = status;
            text = std::move(body);
        }
        done.store(true, std::memory_order_release);
    }
};

void WebRequest::State::Perform(const std::string& url, WebRequestOptions options) {
    if (GlobalInit() != CURLE_OK) {
        Finish(true, "could not initialise the HTTP client", 0, {});
        return;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        Finish(true, "could not create an HTTP handle", 0, {});
        return;
    }

    Transfer transfer;
    transfer.maxBodyBytes = options.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const long connectTimeout =
        options.connectTimeoutMs > 0 ? options.connectTimeoutMs : kDefaultConnectTimeoutMs;
    const long totalTimeout = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : kDefaultTotalTimeoutMs;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals would hit whichever thread the game runs; time-outs work without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Clean-up never waits for a host name lookup that is still blocked in the resolver.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);

    const CURLcode result = RunTransfer(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (result != CURLE_OK) {
        std::string message;
        if (transfer.tooLarge) {
            message = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else {
            message = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        }
        Finish(true, std::move(message), status, std::move(transfer.body));
    } else if (status >= 400) {
        Finish(true, "HTTP " + std::to_string(status), status, std::move(transfer.body));
    } else {
        Finish(false, {}, status, std::move(transfer.body));
    }
}

WebRequest::WebRequest(std::string url, std::shared_ptr<State> state)
    : url_(std::move(url)), state_(std::move(state)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    auto state = std::make_shared<State>();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), state));
    // Set up on the caller's thread: a worker must never be the first to touch the TLS library,
    // which may be racing the process's exit.
    if (GlobalInit() != CURLE_OK) {
        state->Finish(true, "could not initialise the HTTP client", 0, {});
        return request;
    }
    Workers& workers = Workers::Instance();
    try {
        // The thread owns its copy of the url and a share of the state, so dropping the request
        // early is harmless: the thread finishes on its own and frees what is left.
        workers.Add(std::thread([url = request->url_, options, state] {
            try {
                state->Perform(url, options);
            } catch (...) {
                // An exception leaving a thread ends the process; out of memory becomes an error.
                if (!state->done) {
                    state->Finish(true, "out of memory", 0, {});
                }
            }
            Workers::Instance().MarkFinished(std::this_thread::get_id());
        }));
    } catch (...) {
        state->Finish(true, "could not start the request thread", 0, {});
    }
    return request;
}

bool WebRequest::IsDone() const {
    return state_->done.load(std::memory_order_acquire);
}

bool WebRequest::HasError() const {
    std::lock_guard lock(state_->mutex);
    return state_->hasError;
}

std::string WebRequest::Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

long WebRequest::StatusCode() const {
    std::lock_guard lock(state_->mutex);
    return state_->statusCode;
}

std::string WebRequest::Text() const {
    std::lock_guard lock(state_->mutex);
    return state_->text;
}

const std::string& WebRequest::Url() const {
    return url_;
}

}  // namespace host
