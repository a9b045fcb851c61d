// The daily puzzle's parts that need no scene: dates, the streak record and the day's level.
#include <gtest/gtest.h>

#include <set>

#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "progress/DailyDate.h"
#include "progress/DailyLevel.h"
#include "progress/DailyRecord.h"

namespace {

using namespace Larkspur::Tanglewire;

TEST(DailyDate, ParsesOnlyRealDaysInTheExactForm) {
    EXPECT_EQ(ParseDate("2026-12-24"), (CivilDate{2026, 12, 24}));
    EXPECT_EQ(ParseDate("2024-02-29"), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(ParseDate("2000-02-29"), (CivilDate{2000, 2, 29}));
    EXPECT_EQ(ParseDate("1970-01-01"), (CivilDate{1970, 1, 1}));
    // Rejected are days the calendar lacks, dates before 1970 and text that strays from four, two
    // and two digits joined by hyphens. 1900 is no leap year, being divisible by 100 but not by
    // 400, and "+026-12-24" has the right length but a sign where a digit belongs.
    for (const char* bad : {"2025-02-29", "1900-02-29", "2026-04-31", "2026-13-01", "2026-00-10",
                            "2026-01-00", "1969-12-31", "2026-1-05", "20261224", " 2026-12-24", "2026-12-24 ",
                            "2026/12/24", "2026-12-2x", "+026-12-24", ""})
        EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
}

TEST(DailyDate, DayNumbersRunWithTheCalendar) {
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    // Thirty years of 365 days and 7 leap days make 10957 for 2000-01-01; January's 31 days and
    // February's 29 add the other 60.
    EXPECT_EQ(DayNumber({2000, 3, 1}), 11017);
    EXPECT_EQ(Weekday({2026, 12, 24}), 3) << "a Thursday";
    EXPECT_EQ(Weekday({2024, 2, 26}), 0) << "a Monday";
    // Every day to the year 2100 and back: the text form parses to the next day number.
    for (std::int64_t day = 0; day < 47500; ++day) {
        const CivilDate date = DateOfDay(day);
        const auto parsed = ParseDate(FormatDate(date));
        // ASSERT ends the test at the first bad day, before the empty result is dereferenced and
        // before thousands of later days can fail too.
        ASSERT_TRUE(parsed.has_value()) << FormatDate(date);
        ASSERT_EQ(DayNumber(*parsed), day) << FormatDate(date);
    }
}

TEST(DailyRecord, TheStreakIsTheRunUpToTodayOrYesterday) {
    const std::int64_t today = 20000;
    struct Case {
        std::set<std::int64_t> solved;
        int streak;
    };
    // The run must end today or, while today is unsolved, yesterday, and it stops at the first
    // gap: with days -4, -3 and -1 the missing day -2 leaves a streak of 1.
    const Case cases[] = {
        {{}, 0},
        {{today}, 1},
        {{today - 1}, 1},  // today is still open
        {{today - 2, today - 1, today}, 3},
        {{today - 2}, 0},  // a missed day ends it
        {{today - 4, today - 3, today - 1}, 1},
        {{today + 1}, 0},  // a later day (a clock turned back) is no streak of today's
    };
    for (const Case& c : cases) {
        DailyRecord record;
        // The days of a set are distinct, so each add is new to the record and returns true.
        for (std::int64_t day : c.solved) EXPECT_TRUE(record.AddSolvedDay(day));
        EXPECT_EQ(record.StreakOn(today), c.streak) << c.solved.size() << " days";
    }
}

TEST(DailyRecord, TheBestStreakCountsADayThatJoinsTwoRunsAndSurvivesTheirEnd) {
    DailyRecord record;
    for (std::int64_t day : {10, 11, 13, 14}) record.AddSolvedDay(day);
    EXPECT_EQ(record.BestStreak(), 2);
    EXPECT_FALSE(record.AddSolvedDay(13)) << "a day counts once";
    // Day 12 fills the gap between the runs 10 to 11 and 13 to 14, so two runs of 2 become one of
    // 5.
    record.AddSolvedDay(12);
    EXPECT_EQ(record.BestStreak(), 5);
    EXPECT_EQ(record.StreakOn(30), 0);
    EXPECT_EQ(record.BestStreak(), 5);
    record.SetBestStreak(3);
    EXPECT_EQ(record.BestStreak(), 5) << "a saved best below what the days show does not lower it";
}

TEST(DailyLevel, EachDayMakesOnePlayableLevelThatGrowsThroughTheWeek) {
    // Takes on each day's size in turn, so the comparison below demands a strictly larger grid
    // every day from Monday to Sunday.
    int lastRows = 0;
    std::set<std::string> texts;
    // Monday 2026-12-21 to Sunday 2026-12-27.
    for (int day = 21; day <= 27; ++day) {
        const CivilDate date{2026, 12, day};
        const auto text = DailyLevelText(date);
        ASSERT_TRUE(text.has_value()) << FormatDate(date);
        EXPECT_EQ(DailyLevelText(date), text) << "the same day makes the same level";
        texts.insert(*text);

        LevelData level(host::TextAsset::FromText("daily.txt", *text), DailyPackId(date), 0);
        // Generated text goes through the same checks as a level file, so it can't pass with a
        // shared end point or a position off the grid.
        ASSERT_TRUE(level.IsUsable()) << *text;
        EXPECT_EQ(level.Id(), "daily_" + FormatDate(date));
        EXPECT_EQ(level.GridRows(), level.GridCols());
        EXPECT_GT(level.GridRows(), lastRows) << FormatDate(date);
        lastRows = level.GridRows();
    }
    // A set drops repeats, so seven entries mean that no two days of the week share a text.
    EXPECT_EQ(texts.size(), 7u);
    EXPECT_NE(DailyLevelText({2026, 12, 28}), DailyLevelText({2026, 12, 21}))
        << "a week later, another Monday";
}

}  // namespace
