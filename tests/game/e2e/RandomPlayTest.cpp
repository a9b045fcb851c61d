// Thousands of random pointer, tap, back, pause and quit commands over several runs on one data
// folder: no run crashes or trips a sanitizer, every save file parses, and the stars and the
// solved levels a player had never go down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// Commands a player's fingers could give anywhere on the 1080 x 1920 display, none of which is a
// script error wherever the game is: drags with one or two fingers, taps, the back key, leaving
// the app and coming back, waiting; now and then a quit.
std::string RandomScript(std::mt19937& random, int commands) {
    std::uniform_int_distribution<int> x(0, 1079), y(0, 1919), kind(0, 999), finger(0, 1), steps(1, 6);
    std::ostringstream script;
    script << "wait 2\n";
    for (int i = 1; i <= commands; ++i) {
        const int k = kind(random);
        if (k < 450) {
            script << "tap " << x(random) << " " << y(random) << "\n";
        } else if (k < 850) {
            const int id = finger(random);
            script << "press " << x(random) << " " << y(random) << " " << id << "\n";
            for (int s = steps(random); s > 0; --s)
                script << "move " << x(random) << " " << y(random) << " " << id << "\n";
            script << "release " << x(random) << " " << y(random) << " " << id << "\n";
        } else if (k < 890) {
            script << "key back\n";  // on the home screen this ends the run
        } else if (k < 950) {
            script << "pause\nresume\n";
        } else if (k < 998) {
            script << "wait 0.3\n";
        } else {
            script << "quit\n";
        }
        if (i % 50 == 0) script << "dump\n";
    }
    return script.str() + "dump\n";
}

int SolvedLevels(const json& save) {
    int solved = 0;
    for (const auto& pack : save["game"]["level_statuses"]) {
        std::string statuses = pack.value("level_statuses", "");
        // "index_status_index_status...": every status but 0 is a solved level
        std::istringstream parts(statuses);
        std::string index, status;
        while (std::getline(parts, index, '_') && std::getline(parts, status, '_'))
            if (status != "0") ++solved;
    }
    return solved;
}

TEST(EndToEnd, RandomPlayOverManyRunsKeepsTheSaveWholeAndProgressGrowingOnly) {
    GameSession session;
    // A player with some progress: two levels solved and a board left half done.
    auto first =
        session.Run(e2e::AcceptConsent() + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) +
                    "wait 1\nclick next_level\nwait 1\n" + e2e::SolveLevel("warm_up", 2) +
                    "wait 1\nclick next_level\nwait 1\n" + e2e::DrawLines("warm_up", 3, 2) + "quit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    json save = session.SaveFile();
    int stars = save["game"].value("star_amount", 0), solved = SolvedLevels(save);
    ASSERT_EQ(stars, 2);
    ASSERT_EQ(solved, 2);

    std::mt19937 random(777);
    long frames = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto played = session.Run(RandomScript(random, 600));
        ASSERT_EQ(played.status, 0) << played.err;
        if (!played.dumps.empty()) frames += played.dumps.back().value("frame", 0);
        EXPECT_EQ(played.err.find("runtime error"), std::string::npos) << played.err;
        EXPECT_EQ(played.err.find("Sanitizer"), std::string::npos) << played.err;
        save = session.SaveFile();
        ASSERT_TRUE(save.is_object()) << "save.json does not parse after run " << run;
        for (const char* record : {"game", "sound_manager", "mobile_ads_manager"})
            EXPECT_TRUE(save.contains(record));
        const int nowStars = save["game"].value("star_amount", 0), nowSolved = SolvedLevels(save);
        EXPECT_GE(nowStars, stars);
        EXPECT_GE(nowSolved, solved);
        stars = nowStars, solved = nowSolved;
        for (const auto& entry : std::filesystem::directory_iterator(session.DataDir()))
            EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
    }
    // Every pointer command is at least one frame: the runs really played, not quit at once.
    std::cout << "random play: " << frames << " frames over 30 runs, " << stars << " stars, " << solved
              << " levels solved\n";
    EXPECT_GT(frames, 3000);
}

}  // namespace
