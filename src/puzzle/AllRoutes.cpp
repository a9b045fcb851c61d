#include "puzzle/AllRoutes.h"

#include <vector>

#include "puzzle/LinkClauses.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/Parallel.h"
#include "puzzle/WindowFill.h"

namespace Larkspur::Tanglewire {

namespace {

// Whether a route's run settles the board: an exact route's answer always does, the windows'
// only when they found a cover.
bool Settles(SolveResult& run, bool exact, SolveResult& total) {
    if (run.outOfBudget || (!exact && run.count == 0)) return false;
    total.count = run.count;
    total.solutions = std::move(run.solutions);
    return true;
}

}  // namespace

SolveResult FirstSolutionByAllRoutes(const Puzzle& puzzle, int threads, const SolveBudgets& budgets) {
    SolveResult total;
    if (!puzzle.Problem().empty()) return total;
    ClauseSearch clauses(puzzle);
    const auto seeds = static_cast<std::uint64_t>(budgets.windowSeeds);
    for (std::uint64_t round = 0, budget = budgets.allRoutesFirstRound;; ++round, budget *= 2) {
        SolveResult links = FirstSolutionByLinks(puzzle, budget, budgets);
        total.nodes += links.nodes;
        total.guesses += links.guesses;
        if (Settles(links, true, total)) return total;
        // Job 0 is the clause search, the others one window seed each.
        const std::uint64_t others = budgets.otherRoutesPerLinkNode * budget;
        std::vector<SolveResult> runs(1 + seeds);
        RunOnThreads(static_cast<int>(1 + seeds), threads, [&](int k) {
            const auto job = static_cast<std::uint64_t>(k);
            runs[job] = job == 0 ? clauses.Run(others)
                                 : FindSolutionByWindows(puzzle, round * seeds + job, others, budgets);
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
