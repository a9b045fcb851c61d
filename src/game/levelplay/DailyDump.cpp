/*
 * Writes the daily puzzle's state and the archive's list of days as JSON text. Both functions test
 * that their singleton exists before they touch it and answer "null" otherwise, which the state
 * dump can parse like any other section.
 */
#include "game/levelplay/DailyDump.h"

#include <nlohmann/json.hpp>

#include "progress/DailyArchive.h"
#include "progress/DailyLevel.h"
#include "progress/DailyPuzzle.h"

namespace Larkspur::Tanglewire {

std::string DailyDumpJson() {
    if (!DailyPuzzle::Exists()) return "null";
    DailyPuzzle& daily = *DailyPuzzle::Instance();
    nlohmann::ordered_json out;
    out["date"] = FormatDate(daily.Today());
    // Named before it is made: the id depends on the day alone, and the dump must not make it.
    out["level_id"] = daily.TodayFailed() ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(DailyPackId(daily.Today()));
    out["solved_today"] = daily.SolvedToday();
    out["streak"] = daily.Streak();
    out["best_streak"] = daily.Record().BestStreak();
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    // The record gives solved days as plain day numbers, so each is turned into a date before it
    // is formatted.
    for (std::int64_t day : daily.Record().SolvedDays()) days.push_back(FormatDate(DateOfDay(day)));
    out["solved_days"] = std::move(days);
    return out.dump();
}

std::string ArchiveDumpJson() {
    if (!DailyArchive::Exists()) return "null";
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const ArchiveDay& d : DailyArchive::Instance()->Days())
        days.push_back({{"date", FormatDate(d.date)}, {"solved", d.solved}, {"late", d.late}});
    // With no days in the archive this gives "[]", which differs from the "null" of a missing
    // archive.
    return days.dump();
}

}  // namespace Larkspur::Tanglewire
