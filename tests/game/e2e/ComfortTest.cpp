// The player's comforts through the real game: Continue, the symbols switch, the first-level
// guide's record and the ad privacy choice, each kept across a second start.
#include <gtest/gtest.h>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// Three back clicks undo the road from a level to the home screen: level to pack list, pack list
// to bundles, bundles to home. It fits only a script that stands on the game screen with that
// whole stack behind it.
const std::string kToHome =
    "click back_button\nwait 1\nclick back_button\nwait 1\nclick back_button\nwait 1\n";

// Three starts share one data folder. Consent is answered in the first alone, so the later scripts
// leave AcceptConsent out and only wait for the home screen.
TEST(Comforts, ContinueIsHiddenOnAFreshStartAndReopensTheLevelInProgressAfterARestart) {
    GameSession session;
    // The click on the missing button is what ends this run: the game exits with status 2 and
    // names the button on its error output.
    auto fresh = session.Run(e2e::AcceptConsent() + "click continue_button\n");
    EXPECT_EQ(fresh.status, 2) << "no Continue before any level was started";
    EXPECT_NE(fresh.err.find("continue_button"), std::string::npos) << fresh.err;

    // Level 1 is solved to reach level 2 through the popup, and two lines are drawn there.
    // Continue must then pick level 2 with its partial drawing, not the last level completed.
    auto first = session.Run("wait 3\n" + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) +
                             "wait 1\nclick next_level\nwait 1\n" + e2e::DrawLines("warm_up", 2, 2) +
                             "dump\n" + kToHome + "quit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    // The board is dumped before the walk home, so it is the state the next start has to bring
    // back.
    const json left = first.dumps.at(0)["board"];

    auto second = session.Run("wait 3\nclick continue_button\nwait 1\ndump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const json& resumed = second.dumps.at(0);
    EXPECT_EQ(resumed["screen"], "game");
    EXPECT_EQ(Field(resumed, "/board/level_id"), "warm_up_002");
    EXPECT_EQ(Field(resumed, "/board/lines"), left["lines"]);
}

TEST(Comforts, ContinueLeavesTheBackStackOfThePlayPackLevelRoad) {
    GameSession session;
    // A level in progress, and the bundle screen left on another bundle than its pack's.
    const std::string started = e2e::AcceptConsent() + e2e::OpenLevel("warm_up", 1) +
                                e2e::DrawLines("warm_up", 1, 1) + kToHome +
                                "click play_button\nwait 1\nclick right_bundle_button\nwait 1\n"
                                "click back_button\nwait 1\n";
    // The five answers come in script order: the game screen, the pack list, the bundles, the
    // answer to `rect`, and home. The `rect` must come before the last back key, while the bundle
    // screen is still showing.
    auto back = session.Run(started +
                            "click continue_button\nwait 1\ndump\nkey back\nwait 1\ndump\n"
                            "key back\nwait 1\ndump\nrect pack_warm_up\nkey back\nwait 1\ndump\n");
    ASSERT_EQ(back.status, 0) << back.err;
    ASSERT_EQ(back.dumps.size(), 5u);
    const json& game = back.dumps[0];
    EXPECT_EQ(game["screen"], "game");
    EXPECT_EQ(Field(game, "/board/level_id"), "warm_up_001");
    // The stack lists the screens underneath, oldest first, without the current one. Continue was
    // clicked on the home screen, so the two middle entries had to be put there for the player.
    EXPECT_EQ(game["back_stack"], json::parse(R"(["main","bundles","pack_levels"])"));
    EXPECT_EQ(game["header"], "LEVEL 1");
    const json& list = back.dumps[1];
    EXPECT_EQ(list["screen"], "pack_levels");
    EXPECT_EQ(Field(list, "/list/pack"), "warm_up");
    EXPECT_EQ(list["header"], "First Threads");
    EXPECT_EQ(back.dumps[2]["screen"], "bundles");
    // The setup moved the bundle screen one to the right, so this pack's button can take a click
    // only if Continue turned the screen back to its bundle.
    EXPECT_EQ(back.dumps[3]["interactable"], true) << "the bundle of the pack played is the one shown";
    EXPECT_EQ(back.dumps[4]["screen"], "main");
    EXPECT_EQ(back.dumps[4]["back_stack"], json::array());

    // The level complete popup's ways back go where they go on the main road: from the level in
    // progress, then from the next one, which Continue opens once that is done.
    struct Case {
        // The level Continue is expected to open, needed here to draw the right solution.
        int level;
        std::string button, screen;
        json backStack;
    };
    // The order of the cases matters, because both runs use the same save: case 1 finishes level
    // 1, and only then does Continue lead to level 2.
    for (const Case& c : {Case{1, "back_to_level_list", "pack_levels", json::parse(R"(["main","bundles"])")},
                          Case{2, "back_to_bundle_list", "bundles", json::parse(R"(["main"])")}}) {
        SCOPED_TRACE(c.button);
        // SolveLevel draws the whole solution, including the line of level 1 already joined in the
        // first run.
        auto done =
            session.Run("wait 3\nclick continue_button\nwait 1\n" + e2e::SolveLevel("warm_up", c.level) +
                        "wait 1\nclick " + c.button + "\nwait 1\ndump\nquit\n");
        ASSERT_EQ(done.status, 0) << done.err;
        const json& after = done.dumps.at(0);
        EXPECT_EQ(after["screen"], c.screen);
        EXPECT_EQ(after["back_stack"], c.backStack);
    }
}

// The three dumps are taken before the switch, after it, and after the first line is joined, so
// each shows one step of the change.
TEST(Comforts, TheSymbolsSwitchAndTheGuideAreKeptInTheirOwnRecord) {
    GameSession session;
    auto first = session.Run(e2e::AcceptConsent() +
                             "dump\nclick settings_button\nwait 1\nclick symbols_toggle\n"
                             "wait 0.5\nclick settings_close_button\nwait 1\n" +
                             e2e::OpenLevel("warm_up", 1) + "dump\n" + e2e::DrawLines("warm_up", 1, 1) +
                             "dump\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.dumps.size(), 3u);
    // The whole object is compared, not single fields, so a new preference or a changed default
    // also fails here and the four expected objects must be updated together.
    EXPECT_EQ(
        first.dumps[0]["preferences"],
        json::parse(
            R"({"symbols":false,"guide_done":false,"theme":"dark","reduce_motion":false,"large_text":false,"vibration":true,"language":null})"));
    EXPECT_EQ(
        first.dumps[1]["preferences"],
        json::parse(
            R"({"symbols":true,"guide_done":false,"theme":"dark","reduce_motion":false,"large_text":false,"vibration":true,"language":null})"));
    EXPECT_EQ(
        first.dumps[2]["preferences"],
        json::parse(
            R"({"symbols":true,"guide_done":true,"theme":"dark","reduce_motion":false,"large_text":false,"vibration":true,"language":null})"))
        << "joining a line ends the guide";

    // Run returns only after the game has exited, so the file holds what that start left behind.
    const json save = session.SaveFile();
    EXPECT_EQ(save["preferences"]["symbols"], true) << save;
    EXPECT_EQ(save["preferences"]["guide_done"], true) << save;
    // The is_object check is needed as well, since contains is also false on a null and a lost
    // game record would otherwise pass.
    EXPECT_TRUE(save["game"].is_object() && !save["game"].contains("symbols"))
        << "the game record keeps its form";

    auto second = session.Run("wait 3\ndump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(
        second.dumps.at(0)["preferences"],
        json::parse(
            R"({"symbols":true,"guide_done":true,"theme":"dark","reduce_motion":false,"large_text":false,"vibration":true,"language":null})"));
}

// One start goes through the privacy popup three times: left with the back key, left with its
// close button, and answered with the other choice.
TEST(Comforts, AdPrivacyShowsTheChoiceLeavesItWithBackOrCloseAndUsesAndSavesANewOne) {
    GameSession session;
    // Dumps 0 and 1 show the first choice and the open popup, 2 is the `rect` answer, 3 and 4
    // follow the two ways out, and 5 follows the new choice.
    auto run = session.Run(e2e::AcceptConsent("consent_personalized_button") +
                           "dump\nclick settings_button\nwait 1\nclick privacy_button\nwait 1\ndump\n"
                           "rect consent_close_button\nkey back\nwait 1\ndump\n"
                           "click privacy_button\nwait 1\nclick consent_close_button\nwait 1\ndump\n"
                           "click privacy_button\nwait 1\nclick consent_non_personalized_button\nwait 1\n"
                           "dump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 6u);
    EXPECT_EQ(run.dumps[0]["ads"]["consent"], "Personalized");
    // Consent opens on top of settings, so closing it must bring the player back to settings and
    // not to the home screen.
    EXPECT_EQ(run.dumps[1]["popups"], json::parse(R"(["settings","consent"])"));
    EXPECT_EQ(run.dumps[2]["interactable"], true) << "a close button";
    for (size_t left : {3u, 4u}) {
        EXPECT_EQ(run.dumps[left]["popups"], json::parse(R"(["settings"])")) << left;
        EXPECT_EQ(run.dumps[left]["ads"]["consent"], "Personalized") << left;
        // Leaving must not even send the old choice again. The first choice's own log line does
        // not disturb this, as it belongs to an earlier dump.
        for (const json& line : run.dumps[left]["log"])
            EXPECT_EQ(line["text"].get<std::string>().find("Setting consent status"), std::string::npos);
    }
    EXPECT_EQ(run.dumps[5]["popups"], json::parse(R"(["settings"])"));
    EXPECT_EQ(run.dumps[5]["ads"]["consent"], "NonPersonalized");
    // Logged compares whole texts, so any change to the wording of this message fails the check.
    EXPECT_TRUE(run.Logged("[MobileAdsManager] Setting consent status to: NonPersonalized"))
        << "passed on to the ad network";
    // The save holds the choice as a number while the dump gives its name, so this pins the number
    // that existing saves rely on.
    EXPECT_EQ(session.SaveFile()["mobile_ads_manager"]["consent_status"], 2) << "NonPersonalized";
}

}  // namespace
