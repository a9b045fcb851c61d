#pragma once
// The exact count by the link search (LinkSearch.h): the route the prover and the generator
// take. Every solution up to the limit is found, none is ever cut away, so a count below the limit
// is a proof.
#include <cstdint>
#include <memory>

#include "puzzle/Puzzle.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// Counts full-cover solutions up to `limit` (at least 1); maxNodes 0 means no budget.
// The board must be well formed (Puzzle::Problem() empty); a malformed one counts 0.
SolveResult CountSolutionsByLinks(const Puzzle& puzzle, int limit, std::uint64_t maxNodes = 0);

// The same count taken a few nodes at a time, for a caller that must not hold its thread for the
// whole search (the game's frame). However it is sliced, it visits what one call visits and gives
// the same answer. It keeps its own copy of the board.
class SteppedCount {
public:
    SteppedCount(Puzzle puzzle, int limit, std::uint64_t maxNodes = 0);
    ~SteppedCount();
    SteppedCount(const SteppedCount&) = delete;
    SteppedCount& operator=(const SteppedCount&) = delete;

    // Visits up to `nodes` more nodes (at least one step); true once the count is settled.
    bool Advance(std::uint64_t nodes);
    bool IsDone() const { return isDone_; }
    std::uint64_t Nodes() const;
    // The answer, once done (moved out: call once).
    SolveResult TakeResult();

    struct Steps;

private:
    std::unique_ptr<Puzzle> puzzle_;  // on the heap: the search holds a reference to it
    std::unique_ptr<Steps> steps_;
    bool isDone_ = false;
};

}  // namespace Larkspur::Tanglewire
