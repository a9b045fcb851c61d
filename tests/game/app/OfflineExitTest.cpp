// Quitting never waits on the network: with every host name lookup hanging (as it does offline)
// while the first start's location check is in flight, the game still exits at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the child to end; its exit status, or -1 (then it is killed).
int WaitFor(pid_t child, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (Clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(OfflineExit, QuitReturnsWithinAFifthOfASecondWhileALookupHangs) {
    const fs::path dir = testsupport::ScratchDir("offline_exit");
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string marker = (dir / "lookup-started").string();

    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(input[0], 0);
        ::close(input[0]);
        ::close(input[1]);
        ::setenv("LD_PRELOAD", TW_HANGING_RESOLVER, 1);
        ::setenv("TW_HANG_MARKER", marker.c_str(), 1);
        // The preloaded library comes before the sanitizer runtime; the leak scan at exit is the
        // sanitizer's own time, not the game's.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        const std::string data = (dir / "data").string();
        ::execl(TW_GAME_BINARY, TW_GAME_BINARY, "--headless", "--quiet", "--data-dir", data.c_str(),
                "--script", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    auto send = [&](const std::string& text) { return ::write(input[1], text.data(), text.size()); };
    send("frames 10\n");
    const auto lookupLimit = Clock::now() + std::chrono::seconds(20);
    while (!fs::exists(marker) && Clock::now() < lookupLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(marker)) << "the location check never looked its host up";
    send("frames 2\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the run is idle, waiting for a line

    const auto quit = Clock::now();
    send("quit\n");
    ::close(input[1]);
    const int status = WaitFor(child, std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - quit);
    EXPECT_EQ(status, 0);
    EXPECT_LE(took.count(), 200) << "exit took " << took.count() << " ms";

    std::ifstream save(dir / "data" / "save.json");
    std::stringstream text;
    text << save.rdbuf();
    EXPECT_TRUE(nlohmann::json::parse(text.str(), nullptr, false).is_object()) << text.str();
}

}  // namespace
