// The daily puzzle through the real game: the Daily button, the day's board, its popup, the streak
// across days and starts, and --date.
#include <gtest/gtest.h>

#include <optional>

#include "game/e2e/GameSession.h"
#include "progress/DailyLevel.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using e2e::SolveDaily;
using nlohmann::json;
using namespace Larkspur::Tanglewire;

// Works from the home screen only, where the Daily button is.
const std::string kOpenDaily = "click daily_button\nwait 1\n";
// The first line is handled by GameSession::Run, which polls until the popup is open. The wait
// after it gives the popup time before the script clicks its buttons.
const std::string kAfterSolve = std::string(e2e::kAwaitPopup) + "level_complete\nwait 1\n";

TEST(Daily, TheSameDateGivesTheSameBoardInSeparateRunsAndAnotherDateAnother) {
    // Each call makes a new GameSession for the same test, which empties the folder. Every board
    // therefore comes from a first start, and the consent question has to be answered again.
    auto board = [](const std::string& date) {
        GameSession session;
        auto run = session.Run(e2e::AcceptConsent() + kOpenDaily + "dump\n", "--date " + date);
        EXPECT_EQ(run.status, 0) << run.err;
        // A run without dumps gives null instead of reading an empty vector, and the is_object
        // check below then stops the test.
        return run.dumps.empty() ? json() : run.dumps.back()["board"];
    };
    const json first = board("2026-12-21"), second = board("2026-12-21"), sunday = board("2026-12-27");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["level_id"], "daily_2026-12-21");
    // An untouched board's lines are its end points, which fix its one solution.
    EXPECT_EQ(first["lines"], second["lines"]);
    EXPECT_NE(first["lines"], sunday["lines"]);
    EXPECT_EQ(first["rows"], 5) << "Monday's board is the smallest";
    EXPECT_EQ(sunday["rows"], 11) << "and Sunday's the largest";
}

TEST(Daily, SolvingKeepsAStreakAcrossDaysAndStartsAndAMissedDayEndsIt) {
    GameSession session;
    // Twelve answers in order: home, the open board, the solved board, eight `rect` lines for the
    // popup's parts (3 to 10), and home again. Adding a dump or `rect` shifts the indices used
    // below.
    auto monday = session.Run(e2e::AcceptConsent() + "dump\n" + kOpenDaily + "dump\n" +
                                  SolveDaily("2026-12-21") + kAfterSolve +
                                  "dump\nrect home_button\nrect next_level\nrect more_packs_button\n"
                                  "rect back_to_level_list\nrect gift_progress\nrect gift_progress_text\n"
                                  "rect gift_box\nrect replay\nclick home_button\nwait 1\ndump\n",
                              "--date 2026-12-21");
    ASSERT_EQ(monday.status, 0) << monday.err;
    ASSERT_EQ(monday.dumps.size(), 12u);
    // On a first start the day is known but nothing is solved, and solved_days is an empty list,
    // not null.
    EXPECT_EQ(monday.dumps[0]["daily"],
              json::parse(R"({"date":"2026-12-21","level_id":"daily_2026-12-21","solved_today":false,
                              "streak":0,"best_streak":0,"solved_days":[]})"));
    EXPECT_EQ(monday.dumps[1]["screen"], "game");
    EXPECT_EQ(monday.dumps[1]["header"], "DAILY DEC 21");
    const json& solved = monday.dumps[2];
    EXPECT_EQ(Field(solved, "/board/complete"), true);
    EXPECT_EQ(solved["popups"], json::array({"level_complete"}));
    EXPECT_EQ(Field(solved, "/daily/solved_today"), true);
    EXPECT_EQ(Field(solved, "/daily/streak"), 1);
    EXPECT_EQ(Field(solved, "/progress/completed/daily_2026-12-21/0"), 1) << "a star, as for any level";
    // The popup leads home: a pack of one level has no next level and no list to go back to, and
    // the day takes no part in the gift count, so there is no gift progress either.
    EXPECT_EQ(monday.dumps[3]["active"], true);
    for (size_t hidden : {4u, 5u, 6u, 7u, 8u, 9u})
        EXPECT_EQ(monday.dumps[hidden]["active"], false) << monday.dumps[hidden];
    EXPECT_EQ(monday.dumps[10]["active"], true) << "Replay stays";
    EXPECT_EQ(monday.dumps[11]["screen"], "main");
    // Home is the bottom screen, so the way back from the daily must leave nothing on the stack.
    EXPECT_EQ(monday.dumps[11]["back_stack"], json::array());

    const json saved = session.SaveFile();
    // The running streak is not in the record, only the solved days and the best streak. A later
    // start has to work the streak out from the days and its own date.
    EXPECT_EQ(saved["daily"], json::parse(R"({"solved_days":["2026-12-21"],"best_streak":1})")) << saved;
    EXPECT_FALSE(saved["preferences"]["last_pack_id"].get<std::string>().starts_with("daily_"))
        << "Continue stays with the packs";

    // Same save, next day. The streak is read before and after solving, to tell the one carried
    // over from the one just extended.
    auto tuesday =
        session.Run("wait 2\ndump\n" + kOpenDaily + SolveDaily("2026-12-22") + kAfterSolve + "dump\n",
                    "--date 2026-12-22");
    ASSERT_EQ(tuesday.status, 0) << tuesday.err;
    ASSERT_EQ(tuesday.dumps.size(), 2u);
    EXPECT_EQ(Field(tuesday.dumps[0], "/daily/streak"), 1) << "yesterday's streak holds while today is open";
    EXPECT_EQ(Field(tuesday.dumps[0], "/daily/solved_today"), false);
    EXPECT_EQ(Field(tuesday.dumps[1], "/daily/streak"), 2);
    EXPECT_EQ(Field(tuesday.dumps[1], "/daily/solved_days"), json::array({"2026-12-21", "2026-12-22"}));

    // Wednesday passes unplayed.
    auto thursday =
        session.Run("wait 2\ndump\n" + kOpenDaily + SolveDaily("2026-12-24") + kAfterSolve + "dump\n",
                    "--date 2026-12-24");
    ASSERT_EQ(thursday.status, 0) << thursday.err;
    ASSERT_EQ(thursday.dumps.size(), 2u);
    // The 23rd is missing, so the run of the 21st and 22nd no longer reaches yesterday and counts
    // 0 even before today is played.
    EXPECT_EQ(Field(thursday.dumps[0], "/daily/streak"), 0);
    EXPECT_EQ(Field(thursday.dumps[1], "/daily/streak"), 1);
    // The new streak of 1 leaves the best of 2 from Monday and Tuesday in place.
    EXPECT_EQ(Field(thursday.dumps[1], "/daily/best_streak"), 2);
}

TEST(Daily, ABadDateIsAUsageError) {
    GameSession session;
    // A day that is not in the calendar, a month without its leading zero, a word, and the day
    // before 1970 begins.
    for (const char* date : {"2026-02-30", "2026-1-05", "yesterday", "1969-12-31"}) {
        auto run = session.Run("dump\n", std::string("--date ") + date);
        EXPECT_EQ(run.status, 2) << date;
        // Status 2 is also how a failed script click ends, so the text must name the option to
        // show that the date was refused.
        EXPECT_NE(run.err.find("--date"), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// The archive's tiles run back from today: tile 1 is yesterday.
TEST(DailyArchive, AnOldDaySolvedLateIsTickedButNeverMendsTheStreak) {
    // The 8th is solved on its day, the 10th on its day, and the 9th only afterwards, on the 10th.
    // Counted as an ordinary solve, the 9th would join them into a streak of 3.
    GameSession session;
    // Only the save matters from this run; it puts the 8th into the solved days.
    auto before =
        session.Run(e2e::AcceptConsent() + kOpenDaily + SolveDaily("2026-06-08") + kAfterSolve + "quit\n",
                    "--date 2026-06-08");
    ASSERT_EQ(before.status, 0) << before.err;
    // Two days on: today solved, then the day missed between, from the archive.
    auto late = session.Run("wait 1\n" + kOpenDaily + SolveDaily("2026-06-10") + kAfterSolve +
                                "click home_button\nwait 1\nclick daily_archive_button\nwait 1\n"
                                "click archive_day_1\nwait 1\ndump\n" +
                                SolveDaily("2026-06-09") + kAfterSolve + "dump\nquit\n",
                            "--date 2026-06-10");
    ASSERT_EQ(late.status, 0) << late.err;
    ASSERT_EQ(late.dumps.size(), 2u);
    // With today set to the 10th, tile 1 must open the 9th.
    EXPECT_EQ(Field(late.dumps[0], "/board/level_id"), "daily_2026-06-09");
    const json& after = late.dumps[1];
    EXPECT_EQ(Field(after, "/daily/streak"), 1) << "the gap stays a gap";
    // The late day is left out of this list, which is what keeps the streak at 1.
    EXPECT_EQ(Field(after, "/daily/solved_days"), json::parse(R"(["2026-06-08","2026-06-10"])"));
    // The tile shows the late day as solved all the same; `late` tells it from the 8th below,
    // which was solved in time.
    EXPECT_EQ(Field(after, "/archive/1"), json::parse(R"({"date":"2026-06-09","solved":true,"late":true})"));
    EXPECT_EQ(Field(after, "/archive/2"), json::parse(R"({"date":"2026-06-08","solved":true,"late":false})"));
    EXPECT_TRUE(late.Logged("[DailyArchive] Solved 2026-06-09 late; the streak stays as it was"));

    // A new start on the same date shows that the late mark was read back from the save.
    auto again = session.Run("wait 1\ndump\n", "--date 2026-06-10");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Field(again.dumps.at(0), "/archive/1/late"), true);
    EXPECT_EQ(Field(again.dumps.at(0), "/daily/streak"), 1);
    // Late days are saved in a section of their own, apart from the daily record.
    EXPECT_EQ(session.SaveFile()["daily_archive"], json::parse(R"({"late_days":["2026-06-09"]})"));
}

}  // namespace
