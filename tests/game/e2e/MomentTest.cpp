// The moments of play through the real game: a joined pair's sound and rings, a broken line's
// softer ones, the note when every pair is joined but the board is not full, the solved board's
// wave under its popup, and the banner of a pack that stars open.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

const std::string kGap = std::string(TW_SOURCE_DIR) + "/tests/game/levelplay/fixtures/gap.txt";
// Consent given, so a run starts on the home screen at once.
const std::string kConsented = R"("mobile_ads_manager":{"consent_status":1})";
// Till the home screen has come in.
const std::string kStart = "wait 1\n";

bool Playing(const json& dump, const std::string& id) {
    const json playing = Field(dump, "/sound/playing");
    return playing.is_array() && std::find(playing.begin(), playing.end(), id) != playing.end();
}

json Sorted(json cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// No interstitial comes between the levels of these runs.
void Seed(const GameSession& session, const std::string& records) {
    std::ofstream(session.DataDir() / "save.json") << "{" << kConsented << records << "}";
}

TEST(Moments, AJoinedPairRingsItsEndsWithItsSoundAndABrokenOneMoreSoftlyBothOnlyWithEffectsOn) {
    // warm_up 1: line 0 runs 2,2 2,1 1,1; line 2 (3,2 ... 4,0) drawn through 2,1 cuts it.
    const std::string script = kStart + e2e::OpenLevel("warm_up", 1) +
                               "draw 2,2 2,1 1,1\ndump\nwait 1\ndraw 3,2 3,1 2,1\ndump\nwait 1\ndump\n";
    for (bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn ? "effects on" : "effects off");
        GameSession session;
        Seed(session, std::string(R"(,"sound_manager":{"is_music_on":false,"is_sound_effects_on":)") +
                          (effectsOn ? "true" : "false") + "}");
        auto run = session.Run(script);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 3u);
        const json& joined = run.dumps[0];
        const json& broken = run.dumps[1];
        EXPECT_EQ(Playing(joined, "pair-joined"), effectsOn);
        EXPECT_FALSE(Playing(joined, "line-broken"));
        EXPECT_EQ(Playing(broken, "line-broken"), effectsOn);
        EXPECT_FALSE(Playing(broken, "pair-joined")) << "drawing on without joining plays no join";
        // The rings are the board's own: the switch is for sound.
        EXPECT_EQ(Sorted(Field(joined, "/moment/pulsing")), json::parse(R"(["1_1","2_2"])"));
        EXPECT_EQ(Sorted(Field(broken, "/moment/pulsing")), json::parse(R"(["1_1","2_2"])"));
        EXPECT_EQ(Field(run.dumps[2], "/moment/pulsing"), json::array()) << "a ring is brief";
        EXPECT_EQ(Field(broken, "/moment/not_full_told"), false);
    }
}

TEST(Moments, EveryPairJoinedOnABoardNotFullPulsesTheEmptyCellsAndSaysWhyOncePerVisit) {
    GameSession session;
    // gap: two lines; the short way round for the inner one leaves 2,1 and 2,2 empty.
    const std::string firstPair = "draw 0,1 1,1 1,2 0,2\ndump\n";
    const std::string secondPair = "draw 0,0 1,0 2,0 3,0 3,1 3,2 3,3 2,3 1,3 0,3\ndump\n";
    const std::string again = "draw 1,1 2,1\ndraw 0,1 1,1 1,2 0,2\ndump\n";
    auto run = session.Run(
        firstPair + secondPair + "wait 4\ndump\n" + again + "click reset_button\n" + firstPair + secondPair,
        "--level " + kGap);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 6u);
    EXPECT_EQ(Field(run.dumps[0], "/moment/not_full_note"), nullptr) << "one pair of two says nothing";
    const json& nudged = run.dumps[1];
    EXPECT_EQ(Field(nudged, "/board/complete"), false);
    EXPECT_EQ(Field(nudged, "/moment/not_full_note"), "Fill every cell to finish");
    EXPECT_EQ(Field(nudged, "/moment/not_full_told"), true);
    const json pulsing = Field(nudged, "/moment/pulsing");
    for (const char* empty : {"2_1", "2_2"})
        EXPECT_NE(std::find(pulsing.begin(), pulsing.end(), empty), pulsing.end()) << empty;
    EXPECT_EQ(Field(run.dumps[2], "/moment/not_full_note"), nullptr) << "the note goes by itself";
    EXPECT_EQ(Field(run.dumps[2], "/moment/pulsing"), json::array()) << "the cells pulse once";
    // Joined again, and after a reset, in the same visit: no second note.
    for (size_t i : {3u, 5u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(run.dumps[i], "/board/lines_text"), "2/2");
        EXPECT_EQ(Field(run.dumps[i], "/moment/not_full_note"), nullptr);
    }
}

TEST(Moments, TheNoteComesBackOnTheNextVisitOfTheLevel) {
    GameSession session;
    const std::string nudge = "draw 0,1 1,1 1,2 0,2\ndraw 0,0 1,0 2,0 3,0 3,1 3,2 3,3 2,3 1,3 0,3\n";
    auto first = session.Run(nudge + "dump\nquit\n", "--level " + kGap);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Field(first.dumps.at(0), "/moment/not_full_told"), true);
    // The board comes back as it was left; the next pair joined tells again.
    auto second = session.Run("dump\ndraw 1,1 2,1\ndraw 0,1 1,1 1,2 0,2\ndump\n", "--level " + kGap);
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.dumps.size(), 2u);
    EXPECT_EQ(Field(second.dumps[0], "/moment/not_full_told"), false);
    EXPECT_EQ(Field(second.dumps[1], "/moment/not_full_note"), "Fill every cell to finish");
}

TEST(Moments, ASolvedBoardCelebratesUnderItsPopupWhoseButtonsWorkWhileItShines) {
    GameSession session;
    Seed(session, R"(,"game":{"star_amount":0,"hint_amount":3,"num_levels_till_ad":99})");
    auto run = session.Run(kStart + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) +
                               "dump\nwait 0.4\ndump\nclick replay\nwait 1\ndump\n",
                           "");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& solved = run.dumps[0];
    EXPECT_EQ(solved["popups"], json::parse(R"(["level_complete"])"));
    EXPECT_EQ(Field(solved, "/moment/celebrating"), true);
    EXPECT_FALSE(Playing(solved, "pair-joined")) << "the level's own sound, not a pair's";
    // Once the popup has zoomed in (its own 0.35 s) its buttons work while the board still shines.
    EXPECT_EQ(Field(run.dumps[1], "/moment/celebrating"), true);
    const json& replayed = run.dumps[2];
    EXPECT_EQ(Field(replayed, "/board/complete"), false);
    EXPECT_EQ(Field(replayed, "/moment/celebrating"), false);
}

TEST(Moments, APackOpenedByStarsIsAnnouncedOnceAndRecorded) {
    GameSession session;
    // One star short of Easy Going's 40.
    Seed(
        session,
        R"(,"game":{"star_amount":39,"hint_amount":3,"num_levels_till_ad":99},"packs_opened":{"announced":[]})");
    auto opened = session.Run(kStart + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) +
                              "dump\nwait 4\ndump\n" + "click replay\nwait 1\n" +
                              e2e::SolveLevel("warm_up", 1) + "dump\nquit\n");
    ASSERT_EQ(opened.status, 0) << opened.err;
    ASSERT_EQ(opened.dumps.size(), 3u);
    EXPECT_EQ(Field(opened.dumps[0], "/progress/stars"), 40);
    EXPECT_EQ(Field(opened.dumps[0], "/moment/pack_banner"), "New pack open: Easy Going");
    EXPECT_EQ(Field(opened.dumps[1], "/moment/pack_banner"), nullptr) << "the banner goes by itself";
    EXPECT_EQ(Field(opened.dumps[2], "/moment/pack_banner"), nullptr) << "told once";
    EXPECT_EQ(session.SaveFile()["packs_opened"], json::parse(R"({"announced":["easy_going"]})"));

    // The next start remembers; a star more opens nothing new.
    auto later = session.Run(kStart + e2e::OpenLevel("warm_up", 1) + "click next_level_button\nwait 1\n" +
                             e2e::SolveLevel("warm_up", 2) + "dump\n");
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_EQ(Field(later.dumps.at(0), "/progress/stars"), 41);
    EXPECT_EQ(Field(later.dumps.at(0), "/moment/pack_banner"), nullptr);
}

TEST(Moments, ASaveFromBeforeTheRecordTakesThePacksAlreadyOpenAsTold) {
    GameSession session;
    Seed(session, R"(,"game":{"star_amount":45,"hint_amount":3,"num_levels_till_ad":99})");
    auto run =
        session.Run(kStart + e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) + "dump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Field(run.dumps.at(0), "/progress/stars"), 46);
    EXPECT_EQ(Field(run.dumps.at(0), "/moment/pack_banner"), nullptr);
    EXPECT_EQ(session.SaveFile()["packs_opened"], json::parse(R"({"announced":["easy_going"]})"));
}

TEST(Moments, TheLockedPackPopupSaysTheStarsHadAndNeeded) {
    GameSession session;
    Seed(session, R"(,"game":{"star_amount":12,"hint_amount":3,"num_levels_till_ad":99})");
    auto run = session.Run(kStart + "click play_button\nwait 1\nclick pack_easy_going\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps.at(0)["popups"], json::parse(R"(["pack_locked"])"));
    EXPECT_EQ(Field(run.dumps.at(0), "/moment/locked_pack_stars"), "12 / 40");
}

}  // namespace
