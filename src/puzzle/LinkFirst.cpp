#include "puzzle/LinkFirst.h"

#include <algorithm>

#include "puzzle/LinkSearch.h"

namespace Larkspur::Tanglewire {

// Open boards with few, long lines send the exact search into endless side-by-side serpentines,
// while our generator's covers keep lines from running beside themselves where it can: the
// narrower search settles such boards in a few hundred nodes. Its failure proves nothing, so it
// takes turns with the exact search under a budget that doubles each round, until it is
// exhausted (then the exact search gets all the rest) or either finds a solution.
SolveResult FirstSolutionByLinks(const Puzzle& puzzle, std::uint64_t maxNodes, const SolveBudgets& budgets) {
    SolveResult total;
    bool narrowAlive = true;
    for (std::uint64_t round = budgets.linkFirstRound;; round *= 2) {
        for (const bool narrow : {true, false}) {
            if (narrow && !narrowAlive) continue;
            const std::uint64_t left = maxNodes == 0 ? 0 : maxNodes - total.nodes;
            std::uint64_t budget = narrowAlive ? round : left;
            if (maxNodes != 0) budget = std::min(budget, left);
            SolveResult run = narrow ? linksearch::RunSearch<linksearch::Kind::FirstNarrow>(puzzle, 1, budget)
                                     : linksearch::RunSearch<linksearch::Kind::FirstExact>(puzzle, 1, budget);
            total.nodes += run.nodes;
            total.guesses += run.guesses;
            const bool settled = !run.outOfBudget && (run.count > 0 || !narrow);
            if (settled) {
                total.count = run.count;
                total.solutions = std::move(run.solutions);
                return total;
            }
            if (narrow && !run.outOfBudget) narrowAlive = false;
            if (maxNodes != 0 && total.nodes >= maxNodes) {
                total.outOfBudget = true;
                return total;
            }
        }
    }
}

}  // namespace Larkspur::Tanglewire
