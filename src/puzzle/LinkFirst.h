#pragma once
// The first solution of a board by the link search (LinkSearch.h): the route for small boards
// and the game's own levels, and for the windows' small boards. Open boards with few, long lines
// are settled by a narrower search first (lines that never run beside themselves), and the exact
// search has the last word, so a board without a solution is still proven so. Both add two
// things that cannot change whether a solution is found:
//   * no crossings: chain ends met along the outer edge of an area must pair up like brackets;
//   * refuted states: a state whose subtree failed is not searched again when other decisions
//     lead back to it.
#include <cstdint>
#include <memory>

#include "puzzle/Puzzle.h"
#include "puzzle/SolveBudgets.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// count 1 with the solution, or 0 when there is none (or the board is malformed); maxNodes 0
// means no budget. nodes and guesses add up over every search tried. Of the budgets it reads
// linkFirstRound.
SolveResult FirstSolutionByLinks(const Puzzle& puzzle, std::uint64_t maxNodes = 0,
                                 const SolveBudgets& budgets = {});

// One of the two searches on its own, taken a few nodes at a time (for the race of all routes):
// the exact one (narrow false) or the narrow one, whose answer without a solution proves nothing.
// However it is sliced, it visits what one run visits. The board must outlive it.
class SteppedFirstByLinks {
public:
    SteppedFirstByLinks(const Puzzle& puzzle, bool narrow);
    ~SteppedFirstByLinks();
    SteppedFirstByLinks(const SteppedFirstByLinks&) = delete;
    SteppedFirstByLinks& operator=(const SteppedFirstByLinks&) = delete;

    // Visits up to `nodes` more nodes (at least one); true once the search is over.
    bool Advance(std::uint64_t nodes);
    // The answer so far: count 1 with the solution once found; nodes and guesses as visited.
    const SolveResult& Result() const;

    struct Steps;

private:
    std::unique_ptr<Steps> steps_;
    bool isDone_ = false;
};

}  // namespace Larkspur::Tanglewire
