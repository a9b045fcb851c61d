#pragma once
// The exact solver. It searches over the links between neighbouring cells (on, off or open) and
// the colours each cell may still take, and after every decision runs only sound rules to a
// fixed point, so no solution is ever cut away:
//   * degree: an end point takes one link, any other normal cell exactly two; a cell with just
//     enough open links takes them all, a cell with too few fails (dead ends);
//   * colour: linked cells share a colour; a link between cells with no colour in common is off;
//   * no loops: a link that would join the two ends of one chain is off;
//   * areas: the stretch of a line between two of its chain ends runs through one connected
//     area of empty cells, so a cell of such an area keeps only the colours that two different
//     chains beside the area may take (pockets no pair of line ends can fill, stranded colours
//     and bottlenecks that cut a pair apart all fail here).
// It then branches on the open links of the cell with the least slack, nearest the decided part
// of the board. A path may run beside itself: only links matter, never neighbouring cells.
#include <cstdint>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

struct SolveResult {
    // min(number of solutions, the limit asked for); meaningful only when !outOfBudget.
    int count = 0;
    // The node budget ran out before the count was settled.
    bool outOfBudget = false;
    std::vector<Solution> solutions;
    // Search nodes visited, and of them the ones where more than one option had to be tried.
    std::uint64_t nodes = 0;
    std::uint64_t guesses = 0;
};

// Counts full-cover solutions up to `limit` (at least 1); maxNodes 0 means no budget.
// The board must be well formed (Puzzle::Problem() empty); a malformed one counts 0.
// With limit 1 the search for a first solution takes its own route (FirstSolution.h); its
// answer is as exact, and only the nodes it spends differ.
SolveResult CountSolutions(const Puzzle& puzzle, int limit, std::uint64_t maxNodes = 0);

}  // namespace Larkspur::Tanglewire
