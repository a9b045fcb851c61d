// The whole game played through its binary: consent, the way to a level, solving, the star,
// the interstitial cadence and the board's tools.
#include <gtest/gtest.h>

#include "game/e2e/GameSession.h"

namespace {

using e2e::AcceptConsent;
using e2e::Field;
using e2e::GameSession;
using e2e::OpenLevel;
using e2e::SolveLevel;
using nlohmann::json;

// Leaves out AcceptConsent, which the other tests start with, because the popup itself is under
// test. The first dump is taken while the question is still open, the second after the answer.
TEST(EndToEnd, FirstStartAsksForConsentAndInitialisesAdsOnlyAfterTheChoice) {
    GameSession session;
    // kAwaitPopup ends where the popup's id belongs, so the text that follows has to start with
    // that id.
    auto run = session.Run(e2e::kAwaitPopup +
                           "consent\nwait 1\ndump\nclick consent_non_personalized_button\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);

    const json& asked = run.dumps[0];
    EXPECT_EQ(asked["screen"], "main");
    EXPECT_EQ(asked["popups"], json::array({"consent"}));
    EXPECT_EQ(asked["ads"]["initialized"], false);
    EXPECT_EQ(asked["ads"]["location"], "Unknown");
    EXPECT_TRUE(run.Logged("[MobileAdsManager] User location: Unknown"));
    // The log line is checked as well as the flag, since it gives the reason why ads stay off.
    EXPECT_TRUE(
        run.Logged("[MobileAdsManager] Consent is required and has not been given, ads will not be "
                   "initialized or requested"));

    const json& chosen = run.dumps[1];
    EXPECT_EQ(chosen["popups"], json::array());
    EXPECT_EQ(chosen["ads"]["initialized"], true);
    EXPECT_EQ(chosen["ads"]["consent"], "NonPersonalized");
    EXPECT_TRUE(run.Logged("[MobileAdsManager] Setting consent status to: NonPersonalized"));
    // Only the presence of the key is checked, not the number that stands for the choice.
    EXPECT_TRUE(session.SaveFile()["mobile_ads_manager"].contains("consent_status")) << session.SaveFile();
}

TEST(EndToEnd, ThreeSolvedLevelsEarnStarsAndTheNextStartShowsAnInterstitial) {
    GameSession session;
    // The five dumps are level 1 untouched, level 1 solved, level 2 opened, level 4 opened under
    // the ad, and the same after the ad is closed. Levels 2 and 3 are solved without a dump of
    // their own.
    auto run = session.Run(AcceptConsent() + OpenLevel("warm_up", 1) + "dump\n" + SolveLevel("warm_up", 1) +
                           "wait 1\ndump\nclick next_level\nwait 1\ndump\n" + SolveLevel("warm_up", 2) +
                           "wait 1\nclick next_level\nwait 1\n" + SolveLevel("warm_up", 3) +
                           "wait 1\nclick next_level\nwait 1\ndump\nclick ad_close_button\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 5u);

    const json& start = run.dumps[0];
    EXPECT_EQ(start["screen"], "game");
    EXPECT_EQ(start["back_stack"], json::parse(R"(["main","bundles","pack_levels"])"));
    EXPECT_EQ(start["board"]["level_id"], "warm_up_001");

    const json& solved = run.dumps[1];
    EXPECT_EQ(solved["popups"], json::array({"level_complete"}));
    EXPECT_EQ(solved["board"]["complete"], true);
    // SolveLevel draws each line in one go, and a line drawn in one go is one move, so a level
    // solved without detours has as many moves as lines.
    EXPECT_EQ(solved["board"]["moves"], solved["board"]["lines"].size());
    EXPECT_EQ(Field(solved, "/progress/stars"), 1) << solved["progress"];

    const json& second = run.dumps[2];
    EXPECT_EQ(second["popups"], json::array());
    EXPECT_EQ(second["board"]["level_id"], "warm_up_002");
    // Going on to the next level starts its move count afresh.
    EXPECT_EQ(second["board"]["moves"], 0);

    // The third completion used up the countdown: starting level 4 shows the test ad.
    const json& ad = run.dumps[3];
    EXPECT_EQ(ad["board"]["level_id"], "warm_up_004");
    EXPECT_EQ(ad["ads"]["interstitial"], "Shown");
    EXPECT_TRUE(run.Logged("[AdMob] Interstitial Ad shown"));
    EXPECT_EQ(Field(ad, "/progress/stars"), 3) << ad["progress"];
    // The index counts from 0, so 2 is the third level. The countdown below is back at 3, ready
    // for the next three completions.
    EXPECT_EQ(Field(ad, "/progress/last_completed"), json::parse(R"({"warm_up":2})")) << ad["progress"];
    EXPECT_EQ(Field(ad, "/progress/num_levels_till_ad"), 3) << ad["progress"];

    const json& closed = run.dumps[4];
    // Only says that the ad is no longer on show, leaving open which state follows. The game
    // screen has to be back in view underneath.
    EXPECT_NE(closed["ads"]["interstitial"], "Shown");
    EXPECT_TRUE(run.Logged("[AdMob] Interstitial Ad closed"));
    EXPECT_EQ(closed["screen"], "game");
}

// One long run, where each dump builds on the board left by the step before: hint, line, undo,
// line again, reset, the other hints, one hint too many, OK. Moving a step changes the numbers
// expected after it.
TEST(EndToEnd, HintUndoAndResetThenAHintWithNoneLeftOpensNotEnoughHints) {
    GameSession session;
    // Line 0 of the solution is drawn by hand; the seeded hint lays another one.
    auto run =
        session.Run(AcceptConsent() + OpenLevel("warm_up", 1) + "click hint_button\nwait 0.5\ndump\n" +
                    e2e::DrawLines("warm_up", 1, 1) + "dump\nclick undo_button\nwait 0.5\ndump\n" +
                    e2e::DrawLines("warm_up", 1, 1) + "click reset_button\nwait 0.5\ndump\n" +
                    "click hint_button\nwait 0.2\nclick hint_button\nwait 0.2\nclick hint_button\nwait 0.2\n"
                    "click hint_button\nwait 0.5\ndump\nclick hint_button\nwait 1\ndump\n"
                    "click not_enough_hints_ok\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 7u);

    const json& hinted = run.dumps[0]["board"];
    ASSERT_EQ(hinted["hints"].size(), 1u);
    // The index of the line that the hint laid, which decides whether the checks on the drawn line
    // apply.
    const int hintLine = hinted["hints"][0];
    EXPECT_EQ(hinted["connected"][hintLine], true);
    EXPECT_EQ(hinted["moves"], 1);
    // A new player starts with 5, so one hint leaves 4, and the button's text must follow the
    // count.
    EXPECT_EQ(Field(run.dumps[0], "/progress/hints"), 4) << run.dumps[0]["progress"];
    EXPECT_EQ(Field(run.dumps[0], "/progress/hint_text"), "4") << run.dumps[0]["progress"];

    const json& drawn = run.dumps[1]["board"];
    const json& undone = run.dumps[2]["board"];
    const json& reset = run.dumps[3]["board"];
    if (hintLine != 0) {
        EXPECT_EQ(drawn["moves"], 2);
        EXPECT_EQ(drawn["connected"][0], true);
        EXPECT_EQ(undone["lines"], hinted["lines"]);
        EXPECT_EQ(undone["moves"], 1);
        // The hint's move is still counted but cannot be undone, so undo is off once the drawn
        // line is gone.
        EXPECT_EQ(undone["undo"], false);
    }
    // Reset keeps only what the hint laid, and it still counts its move.
    EXPECT_EQ(reset["lines"], hinted["lines"]);
    EXPECT_EQ(reset["hints"], hinted["hints"]);
    EXPECT_EQ(reset["moves"], 1);
    EXPECT_EQ(reset["undo"], false);

    // The first hint and four more use up all 5, and each lays a line. Spending the last one opens
    // no popup; only asking for another does.
    const json& spent = run.dumps[4];
    EXPECT_EQ(Field(spent, "/progress/hints"), 0) << spent["progress"];
    EXPECT_EQ(spent["board"]["hints"].size(), 5u);
    EXPECT_EQ(spent["popups"], json::array());

    EXPECT_EQ(run.dumps[5]["popups"], json::array({"not_enough_hints"}));
    // The refused hint must leave the board as it was, still with 5 lines laid by hints.
    EXPECT_EQ(run.dumps[5]["board"]["hints"].size(), 5u);
    EXPECT_EQ(run.dumps[6]["popups"], json::array());
}

TEST(EndToEnd, ARewardedAdGrantsHints) {
    GameSession session;
    // The dumps are the level before the ad, the ad on show, the granted popup after the ad is
    // closed, and the level once OK is clicked.
    auto run = session.Run(
        AcceptConsent() + OpenLevel("warm_up", 1) + "dump\nclick reward_ad_button\nwait 1\ndump\n" +
        "wait 3\nclick ad_close_button\nwait 1\ndump\nclick reward_ad_granted_ok\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u);
    const json hints = Field(run.dumps[0], "/progress/hints");
    // If the count is missing, -1 stands in for it, so the test fails at the comparison below with
    // the progress printed instead of throwing on the conversion.
    const int before = hints.is_number() ? hints.get<int>() : -1;
    EXPECT_EQ(before, 5) << run.dumps[0]["progress"];
    EXPECT_EQ(run.dumps[1]["ads"]["reward"], "Shown");
    EXPECT_EQ(run.dumps[2]["popups"], json::array({"reward_ad_granted"}));
    // The reward is 3 hints on top of what was there, so 5 becomes 8, and the button's text has to
    // show the new count too.
    EXPECT_EQ(Field(run.dumps[2], "/progress/hints"), before + 3) << run.dumps[2]["progress"];
    EXPECT_EQ(Field(run.dumps[2], "/progress/hint_text"), std::to_string(before + 3));
    EXPECT_EQ(run.dumps[3]["popups"], json::array());
}

}  // namespace
