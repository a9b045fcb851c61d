// Quitting and starting again with the same data folder keeps everything the player did.
#include <gtest/gtest.h>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// Plays, quits, starts again on the same data folder and compares what the second start dumps with
// the first run. The first script solves level 1, draws part of level 2 and takes a hint, then
// goes back to the home screen and switches music and effects off. Its first dump is the reference
// for the board, taken before leaving the level. The second run dumps the home screen before it
// opens level 2, so progress, sound and consent are checked as loaded.
TEST(EndToEnd, ASecondStartKeepsProgressTheUnfinishedBoardSoundAndConsent) {
    GameSession session;
    auto first =
        session.Run(e2e::AcceptConsent("consent_non_personalized_button") + e2e::OpenLevel("warm_up", 1) +
                    e2e::SolveLevel("warm_up", 1) + "wait 1\nclick next_level\nwait 1\n" +
                    e2e::DrawLines("warm_up", 2, 3) + "click hint_button\nwait 0.5\ndump\n" +
                    "click back_button\nwait 1\nclick back_button\nwait 1\nclick back_button\nwait 1\n" +
                    "click settings_button\nwait 1\nclick music_toggle\nwait 0.5\nclick effects_toggle\n"
                    "wait 0.5\nclick settings_close_button\nwait 1\ndump\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.dumps.size(), 2u);
    const json left = first.dumps[0]["board"];
    EXPECT_EQ(left["level_id"], "warm_up_002");
    EXPECT_EQ(first.dumps[1]["screen"], "main");

    auto second = session.Run("wait 3\ndump\n" + e2e::OpenLevel("warm_up", 2) + "dump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.dumps.size(), 2u);

    const json& home = second.dumps[0];
    EXPECT_EQ(home["popups"], json::array()) << "no consent question the second time";
    EXPECT_EQ(home["ads"]["consent"], "NonPersonalized");
    EXPECT_EQ(home["ads"]["initialized"], true);
    EXPECT_EQ(home["sound"]["music_on"], false);
    EXPECT_EQ(home["sound"]["effects_on"], false);
    EXPECT_EQ(home["sound"]["playing"], json::array());
    EXPECT_EQ(Field(home, "/progress/stars"), 1) << home["progress"];
    EXPECT_EQ(Field(home, "/progress/hints"), 4) << home["progress"];
    // Saved indexes count from 0: level 1 of the script is key "0" here, and last_completed 0
    // below.
    EXPECT_EQ(Field(home, "/progress/completed"), json::parse(R"({"warm_up":{"0":1}})")) << home["progress"];
    EXPECT_EQ(Field(home, "/progress/last_completed"), json::parse(R"({"warm_up":0})")) << home["progress"];

    // The half-played level comes back as it was left: three drawn lines and the hint.
    const json& board = second.dumps[1]["board"];
    // Stops here when no board is open, because reading a key from a const json that is not an
    // object throws.
    ASSERT_TRUE(board.is_object()) << second.dumps[1];
    EXPECT_EQ(board["level_id"], "warm_up_002");
    EXPECT_EQ(board["lines"], left["lines"]);
    EXPECT_EQ(board["connected"], left["connected"]);
    EXPECT_EQ(board["hints"], left["hints"]);
    EXPECT_EQ(board["moves"], left["moves"]);
    EXPECT_EQ(board["complete"], false);
    // Two empty boards would also be equal, so this floor shows that the three drawn pairs were
    // really there.
    int connected = 0;
    for (const auto& c : board["connected"]) connected += c.get<bool>() ? 1 : 0;
    EXPECT_GE(connected, 3);
}

}  // namespace
