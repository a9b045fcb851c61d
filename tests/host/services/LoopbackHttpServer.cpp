/*
 * Answers HTTP requests with blocking sockets on one background thread. The constructor binds and
 * listens before it starts that thread, so clients can connect as soon as it returns. The loop
 * accepts a connection, reads the request head, records the path, asks the handler for a reply and
 * sends it before taking the next connection. Waits for input and for a delayed reply are split
 * into short polls so that the stop flag set by the destructor is noticed. The recorded paths are
 * shared with the test's thread under a mutex.
 */
#include "host/services/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace host::test {
namespace {

// Longest single wait, in milliseconds, before a polling loop looks at stopping_ again.
constexpr int kPollMs = 10;

// Binds 127.0.0.1 on a port the kernel picks; returns the socket and writes the port.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 leaves the choice to the kernel, so the real number exists only after bind;
    // getsockname then reads it back into address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    int port = 0;
    listenFd_ = BindLoopback(port);
    // A failed bind gives -1 and skips listen. On either failure port_ stays 0 and no thread is
    // started, which is what callers see as Port() == 0.
    if (listenFd_ < 0 || ::listen(listenFd_, 16) != 0) {
        if (listenFd_ >= 0) {
            ::close(listenFd_);
        }
        listenFd_ = -1;
        return;
    }
    port_ = port;
    // Started last, because Serve uses listenFd_ and handler_ from its first pass.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: raise the flag, join, then close. Closing the socket first would leave
    // Serve polling a descriptor number that the process may already have reused.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
    // The copy is made under the lock because Answer may be appending on the server thread at the
    // same moment.
    std::lock_guard lock(mutex_);
    return paths_;
}

int LoopbackHttpServer::UnusedPort() {
    int port = 0;
    int fd = BindLoopback(port);
    if (fd >= 0) {
        ::close(fd);
    }
    // Still 0 if the bind failed, since BindLoopback writes the port only on success.
    return port;
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        pollfd ready{listenFd_, POLLIN, 0};
        // 0 is a timeout and a negative value an error; both go back to the loop condition, so
        // stopping_ is checked again.
        if (::poll(&ready, 1, kPollMs) <= 0) {
            continue;
        }
        int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        Answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    // Read the request head; the client only ever sends GETs without a body.
    std::string request;
    // A client that connects but never finishes its head would otherwise hold the only serving
    // thread; it is dropped after about two seconds.
    const auto readDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || std::chrono::steady_clock::now() > readDeadline) {
            return;
        }
        pollfd ready{connection, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) {
            continue;
        }
        char buffer[1024];
        ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
    }

    // "GET /path HTTP/1.1"
    const size_t pathStart = request.find(' ') + 1;
    // For "GET /ok HTTP/1.1" the first space is at 3, so pathStart is 4, pathEnd is 7 and the path
    // is "/ok".
    const size_t pathEnd = request.find(' ', pathStart);
    std::string path = request.substr(pathStart, pathEnd - pathStart);
    {
        // The lock is released before the handler runs, so a slow handler does not block Paths().
        // The path is recorded even if no reply is ever sent.
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }

    HttpReply reply = handler_(path);
    const auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (std::chrono::steady_clock::now() < answerAt) {
        if (stopping_) {
            return;
        }
        // A client that timed out closes its end; stop waiting so the next test is not held up.
        pollfd ready{connection, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) > 0) {
            char probe = 0;
            // A readable socket means either more bytes or a closed connection. Peeking tells them
            // apart without consuming data: 0 or less means the client has gone.
            if (::recv(connection, &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
                return;
            }
        }
    }

    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    response += "Content-Type: text/plain\r\nConnection: close\r\n";
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        response.append(name).append(": ").append(value).append("\r\n");
    }
    response += "\r\n" + reply.body;

    size_t sent = 0;
    while (sent < response.size() && !stopping_) {
        // MSG_NOSIGNAL: a client that already gave up must not kill the test run with SIGPIPE.
        ssize_t wrote = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return;
        }
        // send may take only part of the buffer, so the next pass continues from the first unsent
        // byte.
        sent += static_cast<size_t>(wrote);
    }
}

}  // namespace host::test
