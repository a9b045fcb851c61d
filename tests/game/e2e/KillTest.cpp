// SIGKILL at random moments while the game plays and saves, over and over on one data folder:
// after every kill the save file still parses, and the next start loads all of it, so nothing
// that had been saved is ever lost and progress never goes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "game/e2e/GameSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The game on a script file, standard output in a file; killed, or left to finish.
class KilledRun {
public:
    KilledRun(const fs::path& data, const fs::path& script, const fs::path& out) {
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
    // Kills it after `delay` unless it has ended by then; true when it ran to its end.
    bool KillAfter(std::chrono::microseconds delay) {
        const auto until = Clock::now() + delay;
        int status = 0;
        while (Clock::now() < until) {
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

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opens the first unsolved level of the first pack and solves it and the next two, saving after
// each (a pause is what the phone does when the player leaves); the first line dumps what loaded.
std::string PlayScript(int solved) {
    std::string script = "wait 2\ndump\n";
    const int first = std::min(solved + 1, 30);
    script += e2e::OpenLevel("warm_up", first);
    for (int level = first; level < first + 3 && level <= 30; ++level) {
        if (level > first) script += "click next_level\nwait 1\n";
        script += e2e::SolveLevel("warm_up", level) + "wait 1\npause\nresume\n";
    }
    return script + "quit\n";
}

int Solved(const json& progress) {
    return progress.contains("completed") && progress["completed"].contains("warm_up")
               ? static_cast<int>(progress["completed"]["warm_up"].size())
               : 0;
}

TEST(EndToEnd, KillsAtAnyMomentNeverLoseWhatWasSaved) {
    const fs::path base = fs::path(TW_BINARY_DIR) / "e2e" / "EndToEnd.KillsAtAnyMoment";
    const fs::path data = base / "data";
    fs::remove_all(base);
    fs::create_directories(data);
    // The consent question was answered in an earlier start.
    std::ofstream(data / "save.json") << R"({"mobile_ads_manager":{"consent_status":1}})";

    // How long one whole run takes here (on a copy of the folder), so the kills spread over all of it.
    const fs::path script = base / "script.txt", out = base / "out.txt";
    fs::copy(data, base / "calibrate", fs::copy_options::recursive);
    std::ofstream(script) << PlayScript(0);
    const auto start = Clock::now();
    ASSERT_TRUE(KilledRun(base / "calibrate", script, out).KillAfter(std::chrono::seconds(60)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);

    std::mt19937 random(4242);
    int stars = 0, solved = 0, finished = 0, loads = 0;
    for (int kill = 0; kill < 300; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::ofstream(script) << PlayScript(solved);
        const int starsBefore = stars;
        if (KilledRun(data, script, out).KillAfter(std::chrono::microseconds(delay(random)))) ++finished;

        // What this run loaded at its start is everything the previous runs had saved.
        std::istringstream lines(Slurp(out));
        std::string first;
        if (std::getline(lines, first) && !first.empty() && first.back() == '}') {
            const json dump = json::parse(first, nullptr, false);
            ASSERT_FALSE(dump.is_discarded()) << first;
            ASSERT_EQ(dump["progress"]["stars"], starsBefore) << first;
            ASSERT_GE(Solved(dump["progress"]), solved);
            solved = Solved(dump["progress"]);
            ++loads;
        }

        // And what it left behind parses, with progress never below what was saved before.
        ASSERT_TRUE(fs::exists(data / "save.json"));
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
        const json save = json::parse(Slurp(data / "save.json"), nullptr, false);
        ASSERT_TRUE(save.is_object()) << Slurp(data / "save.json");
        ASSERT_EQ(save["mobile_ads_manager"]["consent_status"], 1);
        const int savedStars = save.contains("game") ? save["game"].value("star_amount", 0) : 0;
        ASSERT_GE(savedStars, stars);
        stars = savedStars;
    }
    std::cout << "300 kills: " << loads << " runs loaded their save, " << finished << " ran to the end, "
              << stars << " stars and " << solved << " levels kept\n";
    // Kills came early and late: some runs loaded and played, some finished, and levels got solved.
    EXPECT_GT(loads, 30);
    EXPECT_GT(finished, 0);
    EXPECT_GT(stars, 0);
}

}  // namespace
