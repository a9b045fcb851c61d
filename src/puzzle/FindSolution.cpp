#include "puzzle/FindSolution.h"

#include "puzzle/FirstSolution.h"
#include "puzzle/LinkClauses.h"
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

SolveResult FindSolution(const Puzzle& puzzle) {
    SolveResult total;
    if (!puzzle.Problem().empty()) return total;
    // On a big board a node of the link search costs about what four conflicts or four window
    // nodes do, so the other two routes get four times its budget.
    ClauseSearch clauses(puzzle);
    for (std::uint64_t round = 1, budget = 4096;; ++round, budget *= 2) {
        SolveResult links = FirstSolution(puzzle, budget);
        total.nodes += links.nodes;
        total.guesses += links.guesses;
        if (Settles(links, true, total)) return total;
        SolveResult learnt = clauses.Run(4 * budget);
        if (Settles(learnt, true, total)) return total;
        SolveResult windows = FillByWindows(puzzle, round, 4 * budget);
        total.nodes += windows.nodes;
        total.guesses += windows.guesses;
        if (Settles(windows, false, total)) return total;
    }
}

}  // namespace Larkspur::Tanglewire
