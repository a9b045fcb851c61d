#pragma once
// The first solution of any board, for `solve`, by whichever route settles it first:
//   * the exact link search (LinkFirst.h): small boards and the game's own levels, at once;
//   * the narrow link search: open boards with few long lines, where the exact one drowns in
//     side-by-side serpentines (it only finds);
//   * clause learning (LinkClauses.h): big dense boards, where the link search thrashes;
//   * windows (WindowFill.h): big open boards where all the others drown (they only find).
// They race from the start, each in slices of its own, spread over the threads. The exact two
// always settle in the end, so a board without a solution is still proven so.
#include <atomic>

#include "puzzle/Puzzle.h"
#include "puzzle/SolveBudgets.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// Runs until the board is settled (or `stop` is set: outOfBudget). The answer depends on neither
// the thread count nor timing: each route's cost is its own work times its weight
// (SolveBudgets), and the route that settles at the lowest cost wins, ties to the one listed
// first, once every other has gone past that cost. count 1 with the solution, or 0 when there is
// none (or the board is malformed); nodes and guesses are the winning route's own.
SolveResult FirstSolutionByAllRoutes(const Puzzle& puzzle, int threads = 1, const SolveBudgets& budgets = {},
                                     const std::atomic<bool>* stop = nullptr);

}  // namespace Larkspur::Tanglewire
