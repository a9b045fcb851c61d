/*
 * Takes one summary of the player's statistics and writes it as JSON text, with an entry for each
 * bundle and the totals beside them.
 */
#include "game/levelplay/StatsDump.h"

#include <nlohmann/json.hpp>

#include "progress/Stats.h"

namespace Larkspur::Tanglewire {

std::string StatsDumpJson() {
    const StatsSummary s = Stats::Summarize();
    nlohmann::json bundles = nlohmann::json::array();
    // With no bundles the list stays an empty array rather than null.
    for (const BundleStats& b : s.bundles)
        bundles.push_back({{"name", b.name}, {"solved", b.solved}, {"levels", b.levels}, {"stars", b.stars}});
    nlohmann::json out = {{"bundles", bundles}, {"perfect", s.perfect},        {"hints_used", s.hintsUsed},
                          {"streak", s.streak}, {"best_streak", s.bestStreak}, {"days_played", s.daysPlayed}};
    return out.dump();
}

}  // namespace Larkspur::Tanglewire
