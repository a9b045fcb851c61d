#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web client's tests. It serves one connection at a
// time on its own thread, closes each connection after one reply, and can hold a reply back to
// imitate a hung server while still shutting down promptly.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace host::test {

struct HttpReply {
    int status = 200;
    std::string body = {};
    std::vector<std::pair<std::string, std::string>> headers = {};
    int delayMs = 0;  // wait before answering; cut short when the server stops or the client leaves
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    // Binds a free port and starts serving at once; Port() is 0 if that failed.
    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(std::string_view path) const;
    // Paths of the requests received so far, in order.
    std::vector<std::string> Paths() const;

    // A port that nothing listens on (bound once, then released).
    static int UnusedPort();

private:
    void Serve();
    void Answer(int connection);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace host::test
