#pragma once
// The game binary headless on a script file in a data folder, standard output in a file, started
// at once; it can be killed, or left to finish.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace e2e {

class HeadlessRun {
public:
    HeadlessRun(const std::filesystem::path& data, const std::filesystem::path& script,
                const std::filesystem::path& out) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execl(TW_GAME_BINARY, TW_GAME_BINARY, "--headless", "--quiet", "--dt", "0.05", "--ads",
                    "nofill", "--data-dir", data.c_str(), "--script", script.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Kills it after `delay` unless it has ended by then; true when it ran to its end and exited 0.
    bool KillAfter(std::chrono::microseconds delay) {
        const auto until = std::chrono::steady_clock::now() + delay;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace e2e
