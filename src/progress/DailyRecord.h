#pragma once
// What the daily puzzle remembers: the days solved (day numbers, see DailyDate.h) and the longest
// run of days in a row. The current streak is read from the solved days, so it cannot drift from
// them: it is the run that ends today, or yesterday while today is still open; a missed day ends it.
#include <cstdint>
#include <set>

namespace Larkspur::Tanglewire {

class DailyRecord {
public:
    // Notes the day as solved; false when it already was.
    bool AddSolvedDay(std::int64_t day);
    bool IsSolved(std::int64_t day) const { return solvedDays_.contains(day); }
    // The days in a row, up to today, that the player keeps going.
    int StreakOn(std::int64_t today) const;
    int BestStreak() const { return bestStreak_; }
    const std::set<std::int64_t>& SolvedDays() const { return solvedDays_; }

    // For a record read back: the best is never below a run the days themselves show.
    void SetBestStreak(int best);

private:
    // The run of solved days that ends on `day` (0 when it is not solved).
    int RunEndingOn(std::int64_t day) const;

    std::set<std::int64_t> solvedDays_;
    int bestStreak_ = 0;
};

}  // namespace Larkspur::Tanglewire
