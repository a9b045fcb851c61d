#pragma once
// The first solution of a board, for `solve`: open boards with few, long lines are settled by a
// narrower search first (lines that never run beside themselves), and the exact search has the
// last word, so a board without a solution is still proven so. Both add two things that
// cannot change whether a solution is found:
//   * no crossings: chain ends met along the outer edge of an area must pair up like brackets;
//   * refuted states: a state whose subtree failed is not searched again when other decisions
//     lead back to it.
#include <cstdint>

#include "puzzle/Solver.h"

namespace Larkspur::Tanglewire {

// CountSolutions(puzzle, 1, maxNodes); nodes and guesses add up over every search tried.
SolveResult FirstSolution(const Puzzle& puzzle, std::uint64_t maxNodes);

}  // namespace Larkspur::Tanglewire
