/*
 * Tests WebRequest against a loopback server, so no outside network is involved. A request runs in
 * the background: each test starts it with WebRequest::Get, polls IsDone through WaitDone and
 * reads the status, error and body only after that. The fixture's server picks its reply by path,
 * which lets a test choose success, an error status, a redirect, a large body or a hang.
 */
#include "host/services/WebClient.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "host/services/LoopbackHttpServer.h"

namespace host {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using test::HttpReply;
using test::LoopbackHttpServer;

// Polls like the game's frame loop does; false when the request is still running after the limit.
bool WaitDone(const WebRequest& request, milliseconds limit, milliseconds* took = nullptr) {
    const auto start = steady_clock::now();
    while (!request.IsDone()) {
        // On this path took is left unwritten, so callers may use it only after a true result.
        if (steady_clock::now() - start > limit) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    if (took != nullptr) {
        *took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
    }
    return true;
}

class WebClient : public ::testing::Test {
protected:
    // A proxy from the environment would take loopback requests away from our server.
    static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // GoogleTest builds a new fixture for each test, so each has its own server and an empty path
    // record. The handler runs on the server's thread and captures nothing, so it needs no
    // locking.
    LoopbackHttpServer server{[](const std::string& path) {
        if (path == "/ok") {
            return HttpReply{.status = 200, .body = R"({"is_request_in_eea_or_unknown":false})"};
        }
        if (path == "/fail") {
            return HttpReply{.status = 500, .body = "server broke"};
        }
        // The target /ok really exists and answers 200, so a client that followed the redirect
        // would be told apart by its status and body.
        if (path == "/moved") {
            return HttpReply{.status = 302, .body = "elsewhere", .headers = {{"Location", "/ok"}}};
        }
        if (path == "/big") {
            return HttpReply{.status = 200, .body = std::string(4096, 'x')};
        }
        // The delay is far beyond the client limits used below. It does not slow the run, because
        // the server stops waiting once the client closes its end.
        if (path == "/hang") {
            return HttpReply{.status = 200, .body = "too late", .delayMs = 30000};
        }
        return HttpReply{.status = 404, .body = "no such page"};
    }};

    // A fatal failure in SetUp keeps the test body from running, so no request is sent to port 0.
    void SetUp() override { ASSERT_NE(server.Port(), 0) << "could not bind a loopback port"; }
};

TEST_F(WebClient, SuccessKeepsStatusAndBody) {
    auto request = WebRequest::Get(server.Url("/ok"));
    EXPECT_EQ(request->Url(), server.Url("/ok"));
    // Fatal on purpose: the results of a request that is still running would mean nothing.
    ASSERT_TRUE(WaitDone(*request, milliseconds(5000)));
    EXPECT_FALSE(request->HasError()) << request->Error();
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), R"({"is_request_in_eea_or_unknown":false})");
}

TEST_F(WebClient, ErrorStatusIsAnErrorButKeepsTheBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    // "/missing" matches no branch in the handler and gets its fallback reply.
    for (Case c : {Case{"/fail", 500, "server broke"}, Case{"/missing", 404, "no such page"}}) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(server.Url(c.path));
        ASSERT_TRUE(WaitDone(*request, milliseconds(5000)));
        EXPECT_TRUE(request->HasError());
        EXPECT_EQ(request->StatusCode(), c.status);
        // The error text is built from the status, so /fail gives "HTTP 500".
        EXPECT_EQ(request->Error(), "HTTP " + std::to_string(c.status));
        EXPECT_EQ(request->Text(), c.body);
    }
}

TEST_F(WebClient, RedirectsAreNotFollowed) {
    auto request = WebRequest::Get(server.Url("/moved"));
    ASSERT_TRUE(WaitDone(*request, milliseconds(5000)));
    EXPECT_FALSE(request->HasError()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 302);
    EXPECT_EQ(request->Text(), "elsewhere");
    // The server's own record shows that one request was made; a followed redirect would add
    // "/ok".
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/moved"});
}

TEST_F(WebClient, ConnectionRefusedFailsQuickly) {
    const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/";
    auto request = WebRequest::Get(url);
    ASSERT_TRUE(WaitDone(*request, milliseconds(1000)));
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->Error(), "");
    // Status 0 stands for no HTTP response at all, unlike an error status sent by a server.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_EQ(request->Text(), "");
}

TEST_F(WebClient, HungServerIsCutOffByTheTimeout) {
    // Connecting to loopback succeeds at once, so the 300 ms total limit ends this request, not
    // the connect limit.
    auto request = WebRequest::Get(server.Url("/hang"), {.connectTimeoutMs = 1000, .totalTimeoutMs = 300});
    milliseconds took{};
    ASSERT_TRUE(WaitDone(*request, milliseconds(3000), &took));
    // The floor sits a little under 300 ms to tolerate timer differences, yet still catches a
    // request that fails at once instead of waiting.
    EXPECT_GE(took.count(), 250);
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_EQ(request->StatusCode(), 0);
}

TEST_F(WebClient, OversizedBodyIsAnError) {
    auto request = WebRequest::Get(server.Url("/big"), {.maxBodyBytes = 1000});
    ASSERT_TRUE(WaitDone(*request, milliseconds(5000)));
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->Error().find("larger than 1000"), std::string::npos) << request->Error();

    // The limit is inclusive: a body of exactly 4096 bytes passes with maxBodyBytes at 4096.
    auto fits = WebRequest::Get(server.Url("/big"), {.maxBodyBytes = 4096});
    ASSERT_TRUE(WaitDone(*fits, milliseconds(5000)));
    EXPECT_FALSE(fits->HasError()) << fits->Error();
    EXPECT_EQ(fits->Text().size(), 4096u);
}

TEST_F(WebClient, OnlyHttpUrlsAreFetched) {
    // The file path often exists on Linux, so the empty body check matters: a client that accepted
    // that scheme could return the file's contents.
    for (const char* url : {"", "not a url", "file:///etc/hostname", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(WaitDone(*request, milliseconds(2000)));
        EXPECT_TRUE(request->HasError());
        EXPECT_NE(request->Error(), "");
        EXPECT_EQ(request->Text(), "");
    }
}

// The worker keeps its own share of the result, so a caller may drop the request mid-flight;
// the sanitizers catch any write into freed memory.
TEST_F(WebClient, DroppingARequestMidFlightIsSafe) {
    auto request = WebRequest::Get(server.Url("/hang"), {.totalTimeoutMs = 100});
    request.reset();
    // Let the orphaned request time out and write its result while the test still runs.
    std::this_thread::sleep_for(milliseconds(300));
    // The server handles one connection at a time, so this reply also shows that it let go of the
    // abandoned /hang request.
    auto later = WebRequest::Get(server.Url("/ok"));
    ASSERT_TRUE(WaitDone(*later, milliseconds(5000)));
    EXPECT_EQ(later->StatusCode(), 200);
}

}  // namespace
}  // namespace host
