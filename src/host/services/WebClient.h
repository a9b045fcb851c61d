#pragma once
// One HTTP(S) GET that runs on its own thread while the game keeps drawing frames; the caller
// polls IsDone from its frame loop and then reads the result.
#include <cstddef>
#include <memory>
#include <string>

namespace host {

struct WebRequestOptions {
    // Both limits are always applied (a value <= 0 means the default), so a server that never
    // answers cannot hold a request open for ever.
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    // A larger body ends the request with an error instead of filling memory.
    size_t maxBodyBytes = size_t{8} << 20;
};

class WebRequest {
public:
    // Starts at once. Only http and https are allowed; redirects are not followed and
    // certificates are always verified.
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Finished, with success or error. Every getter is safe from any thread; until the request
    // is done the results read as empty.
    bool IsDone() const;
    // A transport error, or an HTTP status of 400 or more.
    bool HasError() const;
    // The transport's message, or "HTTP <status>"; "" without an error.
    std::string Error() const;
    // 0 when no response arrived.
    long StatusCode() const;
    // The response body (kept for error statuses too).
    std::string Text() const;
    const std::string& Url() const;

private:
    struct State;

    WebRequest(std::string url, std::shared_ptr<State> state);

    std::string url_;
    // Shared with the worker thread, which may outlive this object.
    std::shared_ptr<State> state_;
};

}  // namespace host
