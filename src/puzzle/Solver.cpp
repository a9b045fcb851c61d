/*
 * Raises the limit to at least one, then hands the board to the first-solution search or the
 * counting search accordingly.
 */
#include "puzzle/Solver.h"

#include "puzzle/FirstSolution.h"
#include "puzzle/LinkSearch.h"

namespace Larkspur::Tanglewire {

SolveResult CountSolutions(const Puzzle& puzzle, int limit, std::uint64_t maxNodes) {
    limit = limit < 1 ? 1 : limit;
    if (limit == 1) return FirstSolution(puzzle, maxNodes);
    return linksearch::RunSearch<linksearch::Kind::Counting>(puzzle, limit, maxNodes);
}

}  // namespace Larkspur::Tanglewire
