#include "puzzle/AllRoutes.h"

#include <vector>

#include "puzzle/LinkClauses.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/Parallel.h"
#include "puzzle/WindowFill.h"

namespace Larkspur::Tanglewire {

namespace {

// Window seeds per round: a fixed number, so the answer does not depend on the thread count.
constexpr int WindowSeeds = 12;

// Whether a route's run settles the board: an exact route's answer always does, the windows'
// only when they found a cover.
bool Settles(SolveResult& run, bool exact, SolveResult& total) {
    if (run.outOfBudget || (!exact && run.count == 0)) return false;
    total.count = run.count;
    total.solutions = std::move(run.solutions);
    return true;
}

}  // namespace

SolveResult FirstSolutionByAllRoutes(const Puzzle& puzzle, int threads) {
    SolveResult total;
    if (!puzzle.Problem().empty()) return total;
    ClauseSearch clauses(puzzle);
    // On a big board a node of the link search costs about what four conflicts or four window
    // nodes do, so the other routes get four times its budget.
    for (std::uint64_t round = 0, budget = 4096;; ++round, budget *= 2) {
        SolveResult links = FirstSolutionByLinks(puzzle, budget);
        total.nodes += links.nodes;
        total.guesses += links.guesses;
        if (Settles(links, true, total)) return total;
        // Job 0 is the clause search, the others one window seed each.
        std::vector<SolveResult> runs(1 + WindowSeeds);
        RunOnThreads(1 + WindowSeeds, threads, [&](int k) {
            runs[static_cast<size_t>(k)] =
                k == 0 ? clauses.Run(4 * budget)
                       : FindSolutionByWindows(puzzle, round * WindowSeeds + static_cast<std::uint64_t>(k),
                                               4 * budget);
        });
        for (size_t k = 1; k < runs.size(); ++k) {
            total.nodes += runs[k].nodes;
            total.guesses += runs[k].guesses;
        }
        for (size_t k = 0; k < runs.size(); ++k)
            if (Settles(runs[k], k == 0, total)) return total;
    }
}

}  // namespace Larkspur::Tanglewire
