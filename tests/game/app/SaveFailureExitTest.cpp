// A run whose last save cannot be written ends with status 1 and says why: here the disk takes
// no file bigger than a few bytes (a file size limit, as a full disk would), so the level that
// was finished never reaches save.json.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/e2e/GameSession.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

// The game on `script` with files limited to `maxFileBytes` (0: no limit); standard error goes
// through a pipe, which no file size limit touches.
Outcome RunGame(const fs::path& data, const fs::path& script, rlim_t maxFileBytes) {
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::close(err[1]);
        std::freopen("/dev/null", "w", stdout);
        if (maxFileBytes > 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = maxFileBytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl(TW_GAME_BINARY, TW_GAME_BINARY, "--headless", "--dt", "0.05", "--ads", "nofill", "--data-dir",
                data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        outcome.err.append(buffer, static_cast<size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(SaveFailureExit, ARunWhoseLastSaveFailsExitsWithOneAndSaysSo) {
    const fs::path dir = testsupport::ScratchDir("save_failure_exit");
    const fs::path data = dir / "data", script = dir / "script.txt";
    const std::string consent = R"({"mobile_ads_manager":{"consent_status":1}})";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(script) << "wait 2\n" + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) +
                                 "wait 1\nquit\n";

    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "room enough");
        fs::remove_all(dir / "data");
        fs::create_directories(data);
        std::ofstream(data / "save.json") << consent;
        const Outcome run = RunGame(data, script, full ? 16 : 0);
        std::ifstream in(data / "save.json");
        std::stringstream saved;
        saved << in.rdbuf();
        const std::string failure = "[SaveManager] Could not write the save file " +
                                    (data / "save.json").string() + ": File too large";
        if (full) {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find(failure), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("tanglewire: the save file could not be written (see the log)"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(saved.str(), consent) << "the old file stays";
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err.find(failure), std::string::npos) << run.err;
            EXPECT_NE(saved.str().find(R"("star_amount":1)"), std::string::npos) << saved.str();
        }
    }
}

}  // namespace
