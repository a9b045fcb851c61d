// SIGKILL at random moments while the game plays and saves, over and over on one data folder:
// after every kill the save file still parses, and the next start loads all of it, so nothing
// that had been saved is ever lost and progress never goes back. And a level finished before a
// kill, with no pause in between, is there after it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/e2e/GameSession.h"
#include "game/e2e/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

using KilledRun = e2e::HeadlessRun;

// The loop catches what takes a wide share of a run (a start that loses what it loaded, a save taken
// for damaged), which 150 kills find. A torn write's window is microseconds, beyond any loop of whole
// runs (300 kills missed one too); SaveManagerTest kills inside the save itself for that.
constexpr int Kills = 150;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opens the first unsolved level of the first pack and solves it and the next two, never
// pausing: finishing a level is what saves it. The first line dumps what loaded.
std::string PlayScript(int solved, const std::string& end = "quit\n") {
    std::string script = "wait 2\ndump\n";
    const int first = std::min(solved + 1, 30);
    script += e2e::OpenLevel("warm_up", first);
    for (int level = first; level < first + 3 && level <= 30; ++level) {
        if (level > first) script += "click next_level\nwait 1\n";
        script += e2e::SolveLevel("warm_up", level) + "wait 1\n";
    }
    return script + end;
}

int Solved(const json& progress) {
    return progress.contains("completed") && progress["completed"].contains("warm_up")
               ? static_cast<int>(progress["completed"]["warm_up"].size())
               : 0;
}

// The last completed level of the pack as the save file has it, or -1.
int SavedLastCompleted(const fs::path& save) {
    const json file = json::parse(Slurp(save), nullptr, false);
    if (!file.is_object() || !file.contains("game")) return -1;
    for (const json& entry : file["game"].value("last_completed", json::array()))
        if (entry.value("pack_id", "") == "warm_up") return entry.value("last_completed_level", -1);
    return -1;
}

TEST(EndToEnd, LevelsFinishedBeforeAKillWithoutAPauseAreKept) {
    const fs::path base = fs::path(TW_BINARY_DIR) / "e2e" / "EndToEnd.LevelsFinishedBeforeAKill";
    const fs::path data = base / "data", script = base / "script.txt", out = base / "out.txt";
    fs::remove_all(base);
    fs::create_directories(data);
    std::ofstream(data / "save.json") << R"({"mobile_ads_manager":{"consent_status":1}})";
    // Three levels, then the player is still looking at the popup when the process dies.
    std::ofstream(script) << PlayScript(0, "dump\nwait 100000\n");

    KilledRun run(data, script, out);
    // The run's second dump comes after its three levels. The save follows each level on its
    // own, without a pause; the kill waits for it (or long enough to show that it never comes).
    auto dumps = [&] {
        std::vector<json> found;
        std::istringstream lines(Slurp(out));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.back() == '}') found.push_back(json::parse(line, nullptr, false));
        return found;
    };
    const auto until = Clock::now() + std::chrono::seconds(60);
    while ((dumps().size() < 2 || SavedLastCompleted(data / "save.json") < 2) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(run.KillAfter(std::chrono::microseconds(0)));
    ASSERT_EQ(dumps().size(), 2u);
    ASSERT_EQ(Solved(dumps()[1]["progress"]), 3) << "the run did not get through its levels";

    std::ofstream(script) << "wait 2\ndump\nquit\n";
    ASSERT_TRUE(KilledRun(data, script, out).KillAfter(std::chrono::seconds(60)));
    const json loaded = json::parse(Slurp(out).substr(0, Slurp(out).find('\n')));
    EXPECT_EQ(Solved(loaded["progress"]), 3) << loaded["progress"];
    EXPECT_EQ(loaded["progress"]["stars"], 3) << loaded["progress"];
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
    // Reaching twice this run, the delays let as many runs get to their end as in a loop twice as long.
    std::uniform_int_distribution<long> delay(0, whole.count() * 2);

    std::mt19937 random(4242);
    int stars = 0, solved = 0, finished = 0, loads = 0;
    for (int kill = 0; kill < Kills; ++kill) {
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
    std::cout << Kills << " kills: " << loads << " runs loaded their save, " << finished
              << " ran to the end, " << stars << " stars and " << solved << " levels kept\n";
    // Kills came early and late: some runs loaded and played, some finished, and levels got solved.
    EXPECT_GT(loads, 30);
    EXPECT_GT(finished, 0);
    EXPECT_GT(stars, 0);
}

}  // namespace
