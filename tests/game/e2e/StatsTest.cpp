// The statistics through the real game: what a scripted play counts, the days played across
// starts, the day's puzzle in the streak and the perfect count, and the "stats" record.
#include <gtest/gtest.h>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// The first two cells of the level's second line: drawn before the first, a move that leaves the
// line to be drawn again.
std::string HalfALine(const std::string& pack, int number) {
    const std::string two = e2e::DrawLines(pack, number, 2);
    const std::string line = two.substr(two.find('\n') + 1);
    const size_t second = line.find(' ', line.find(' ') + 1);
    const size_t third = line.find(' ', second + 1);
    return line.substr(0, third == std::string::npos ? line.size() - 1 : third) + "\n";
}

TEST(Stats, AScriptedPlayIsCountedAndKeptAcrossDays) {
    GameSession session;
    // Day one: the first level solved after a hint (a line fewer to draw: a star), the second with
    // a move too many (no star), then the panel from home.
    auto first =
        session.Run(e2e::AcceptConsent() + e2e::OpenLevel("warm_up", 1) + "click hint_button\nwait 1\n" +
                        e2e::SolveLevel("warm_up", 1) + "wait 1\nclick next_level\nwait 1\n" +
                        HalfALine("warm_up", 2) + e2e::SolveLevel("warm_up", 2) +
                        "wait 1\nclick back_to_bundle_list\nwait 1\nclick back_button\nwait 1\n"
                        "click stats_button\nwait 1\ndump\nclick stats_close_button\nwait 1\nquit\n",
                    "--date 2026-06-01");
    ASSERT_EQ(first.status, 0) << first.err;
    const json& day1 = first.dumps.at(0);
    EXPECT_EQ(day1["popups"], json::array({"stats"}));
    const json bundle = Field(day1, "/stats/bundles/0");
    EXPECT_EQ(bundle["name"], "First Threads");
    EXPECT_EQ(bundle["solved"], 2);
    EXPECT_EQ(bundle["stars"], 1);
    EXPECT_EQ(Field(day1, "/stats/perfect"), 1);
    EXPECT_EQ(Field(day1, "/stats/hints_used"), 1);
    EXPECT_EQ(Field(day1, "/stats/days_played"), 1);
    EXPECT_EQ(Field(day1, "/stats/streak"), 0);

    // Day two: the day's puzzle, perfect, starts a streak; the record carries the hint and the day.
    auto second = session.Run("wait 1\nclick daily_button\nwait 1\n" + e2e::SolveDaily("2026-06-02") +
                                  std::string(e2e::kAwaitPopup) + "level_complete\nwait 1\ndump\nquit\n",
                              "--date 2026-06-02");
    ASSERT_EQ(second.status, 0) << second.err;
    const json& day2 = second.dumps.at(0);
    EXPECT_EQ(Field(day2, "/stats/days_played"), 2);
    EXPECT_EQ(Field(day2, "/stats/hints_used"), 1);
    EXPECT_EQ(Field(day2, "/stats/perfect"), 2);
    EXPECT_EQ(Field(day2, "/stats/streak"), 1);
    EXPECT_EQ(Field(day2, "/stats/best_streak"), 1);
    const json record = session.SaveFile()["stats"];
    EXPECT_EQ(record["hints_used"], 1);
    EXPECT_EQ(record["days_played"], 2);
    EXPECT_EQ(record["last_day_played"], "2026-06-02");
}

}  // namespace
