#include "progress/DailyRecord.h"

#include <algorithm>

namespace Larkspur::Tanglewire {

bool DailyRecord::AddSolvedDay(std::int64_t day) {
    if (!solvedDays_.insert(day).second) return false;
    // A day solved late can join two runs, so the run is measured through it both ways.
    int run = RunEndingOn(day);
    for (std::int64_t next = day + 1; solvedDays_.contains(next); ++next) ++run;
    bestStreak_ = std::max(bestStreak_, run);
    return true;
}

int DailyRecord::StreakOn(std::int64_t today) const {
    return IsSolved(today) ? RunEndingOn(today) : RunEndingOn(today - 1);
}

void DailyRecord::SetBestStreak(int best) {
    bestStreak_ = std::max(bestStreak_, best);
}

int DailyRecord::RunEndingOn(std::int64_t day) const {
    int run = 0;
    for (auto it = solvedDays_.find(day); it != solvedDays_.end() && *it == day - run;) {
        ++run;
        if (it == solvedDays_.begin()) break;
        --it;
    }
    return run;
}

}  // namespace Larkspur::Tanglewire
