// Menus through the binary: a locked pack, the settings switches and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/e2e/GameSession.h"

namespace {

using e2e::AcceptConsent;
using e2e::GameSession;
using nlohmann::json;

// Looks for the exact clip id. The dump is const, so both keys must exist: operator[] cannot add a
// missing one here.
bool Playing(const json& dump, const std::string& clip) {
    const json& playing = dump["sound"]["playing"];
    return std::find(playing.begin(), playing.end(), clip) != playing.end();
}

// Needs a fresh save, whose stars do not yet open this pack. The second dump shows that OK only
// closes the popup and leaves the player on the pack screen.
TEST(EndToEnd, ALockedPackOpensItsPopup) {
    GameSession session;
    auto run =
        session.Run(AcceptConsent() + "click play_button\nwait 1\nclick pack_easy_going\nwait 1\ndump\n" +
                    "click pack_locked_ok\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["screen"], "bundles");
    EXPECT_EQ(run.dumps[0]["popups"], json::array({"pack_locked"}));
    // An empty array, not null: the dump lists no popups by an empty list, and the two do not
    // compare equal.
    EXPECT_EQ(run.dumps[1]["popups"], json::array());
    EXPECT_EQ(run.dumps[1]["screen"], "bundles");
}

TEST(EndToEnd, RateUsAndMoreGamesOpenTheirStorePages) {
    GameSession session;
    auto run = session.Run(AcceptConsent() +
                           "click rate_button\nwait 0.5\nclick more_games_button\nwait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Headless, the link opener only logs the address (assets/settings/Game.json).
    EXPECT_TRUE(run.Logged("[Application] Open link: https://larkspur.games/tanglewire/rate"));
    EXPECT_TRUE(run.Logged("[Application] Open link: https://larkspur.games/games"));
    EXPECT_EQ(run.dumps.back()["screen"], "main");
}

TEST(EndToEnd, SettingsSwitchMusicAndEffectsOff) {
    GameSession session;
    auto run = session.Run(
        AcceptConsent() + "dump\nclick settings_button\nwait 1\nclick music_toggle\nwait 0.5\ndump\n" +
        "click effects_toggle\nwait 0.5\ndump\nclick settings_close_button\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // One dump before the settings open, one after each switch, and one after the popup is closed.
    ASSERT_EQ(run.dumps.size(), 4u);
    EXPECT_TRUE(Playing(run.dumps[0], "music")) << run.dumps[0]["sound"];

    const json& musicOff = run.dumps[1];
    EXPECT_EQ(musicOff["popups"], json::array({"settings"}));
    EXPECT_EQ(musicOff["sound"]["music_on"], false);
    // The switches are independent, so turning music off must leave effects alone.
    EXPECT_EQ(musicOff["sound"]["effects_on"], true);
    EXPECT_FALSE(Playing(musicOff, "music")) << musicOff["sound"];

    EXPECT_EQ(run.dumps[2]["sound"]["effects_on"], false);
    EXPECT_EQ(run.dumps[3]["popups"], json::array());
    // The whole record is compared, so a key added to it fails here until the expected text is
    // updated.
    const json saved = session.SaveFile()["sound_manager"];
    EXPECT_EQ(saved, json::parse(R"({"is_music_on":false,"is_sound_effects_on":false})"));
}

TEST(EndToEnd, TheBackKeyClosesPopupsWalksBackAndQuitsOnTheHomeScreen) {
    GameSession session;
    // The run is already on the bundles screen when it opens the level, so the steps that
    // OpenLevel starts with to get there are cut off by length. If OpenLevel ever begins
    // differently, this cuts in the wrong place and the script breaks.
    auto run =
        session.Run(AcceptConsent() + "click settings_button\nwait 1\nkey back\nwait 1\ndump\n" +
                    "click play_button\nwait 1\nclick pack_easy_going\nwait 1\nkey back\nwait 1\ndump\n" +
                    e2e::OpenLevel("warm_up", 1).substr(std::string("click play_button\nwait 1\n").size()) +
                    "click hint_button\nwait 0.5\ndump\n"
                    "key back\nwait 1\ndump\nkey back\nwait 1\ndump\nkey back\nwait 1\ndump\n"
                    "key back\nwait 1\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Dump 0 follows back on the settings, dump 1 back on the locked pack's popup, dump 2 the
    // hint, and dumps 3 to 5 one back each. The fourth back after the hint quits.
    ASSERT_EQ(run.dumps.size(), 6u) << "the last back on the home screen ends the run before its dump";

    EXPECT_EQ(run.dumps[0]["screen"], "main");
    EXPECT_EQ(run.dumps[0]["popups"], json::array());
    EXPECT_EQ(run.dumps[1]["screen"], "bundles");
    EXPECT_EQ(run.dumps[1]["popups"], json::array());
    EXPECT_EQ(run.dumps[2]["screen"], "game");
    // Each back leaves one screen, in the reverse order of the way in.
    const char* expected[] = {"pack_levels", "bundles", "main"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.dumps[3 + i]["screen"], expected[i]) << i;
    EXPECT_EQ(run.dumps[5]["back_stack"], json::array());

    // Quitting wrote the save: the hint spent on the board is in it.
    const json game = session.SaveFile()["game"];
    // A new player has 5 hints and one was used. The unfinished board is the single entry saved
    // below.
    EXPECT_EQ(game["hint_amount"], 4) << game;
    ASSERT_EQ(game["level_save_datas"].size(), 1u) << game;
    EXPECT_EQ(game["level_save_datas"][0]["id"], "warm_up_001");
}

}  // namespace

namespace {

// A save with consent given and the first `done` levels of "warm_up" solved, plus `preferences`.
void SeedWarmUp(const GameSession& session, int done, const std::string& preferences) {
    // Builds pairs of level index and 1, all joined by underscores: for three levels done it is
    // 0_1_1_1_2_1. Indexes count from 0, which is why last_completed_level below is done - 1, here
    // 2.
    std::string statuses;
    for (int i = 0; i < done; ++i) statuses += (i > 0 ? "_" : "") + std::to_string(i) + "_1";
    // The seed is written before the first run, and an ofstream does not create missing folders.
    std::filesystem::create_directories(session.DataDir());
    std::ofstream(session.DataDir() / "save.json")
        << R"({"mobile_ads_manager":{"consent_status":1},"game":{"last_completed":[{"pack_id":"warm_up",)"
        << R"("last_completed_level":)" << done - 1
        << R"(}],"level_statuses":[{"pack_id":"warm_up","level_statuses":")" << statuses << R"("}]})"
        << (preferences.empty() ? "" : ",\"preferences\":" + preferences) << "}";
}

}  // namespace

// Each case gets its own session, so no run sees the place that another one stored.
TEST(EndToEnd, TheLevelListOpensAtThePlayersPlaceInThePack) {
    const std::string open = "wait 1\nclick play_button\nwait 1\nclick pack_warm_up\nwait 1\ndump\n";
    struct Case {
        const char* what;
        std::string preferences;
        int row;  // from 0
    };
    // With 79 levels solved, rows 0 to 78 are done and row 79 is the first unsolved. A last played
    // level moves the list only if it belongs to the pack being opened, so the third case falls
    // back to 79.
    const Case cases[] = {
        {"the first unsolved level", "", 79},
        {"the level last started there", R"({"last_pack_id":"warm_up","last_level_index":30})", 30},
        {"another pack played last", R"({"last_pack_id":"easy_going","last_level_index":3})", 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSession session;
        SeedWarmUp(session, 79, c.preferences);
        auto run = session.Run(open);
        ASSERT_EQ(run.status, 0) << run.err;
        const json& list = run.dumps.at(0)["list"];
        EXPECT_EQ(list["pack"], "warm_up");
        const int first = list["first_visible"], last = list["last_visible"];
        // Strictly inside on both sides: a row at the very edge of the view would not count as
        // shown in its place.
        EXPECT_LT(first, c.row);
        EXPECT_GT(last, c.row);
        // The midpoint is cut to a whole row: 74 and 85 give 79. One row of slack is allowed
        // because an even number of visible rows has no exact middle.
        EXPECT_LE(std::abs((first + last) / 2 - c.row), 1) << "the row sits in the middle";
    }
}
