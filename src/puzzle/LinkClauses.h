#pragma once
// A board as clauses for our own clause-learning solver (ClauseSolver.h), the route for a first
// solution on big dense boards where the depth-first link search thrashes.
//   * a variable per link between neighbouring open cells; an end point takes exactly one link,
//     any other normal cell exactly two;
//   * colours as bits per cell, end points fixed to their colour's code, an on link forcing equal
//     bits: the two ends of a line then share a colour;
//   * every 2 x 2 square's four links never all on (such a cycle holds no end point);
//   * longer loops are cut lazily: a model's component of on links without an end point is a
//     closed loop, and the clause "some link leaves this set of cells" (true of any cell set
//     without an end point once every cell is covered) rules it out, with every recolouring of
//     it; the solver then goes on, keeping what it learnt.
// A model without loops is a solution, and an unsatisfiable formula proves there is none.
#include <atomic>
#include <cstdint>
#include <memory>

#include "puzzle/ClauseSolver.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// A first full-cover solution (count 1) or a proof there is none (count 0). maxConflicts 0 means
// no budget; outOfBudget when the budget or the stop flag ended the search first. In the result,
// nodes counts the solver's decisions and guesses its conflicts. A malformed board counts 0.
SolveResult FirstSolutionByClauses(const Puzzle& puzzle, std::uint64_t maxConflicts = 0,
                                   const std::atomic<bool>* stop = nullptr);

class LinkClauses;

// The same search kept between runs: each run gets more conflicts and goes on from where the last
// stopped, with everything learnt, so budgets that grow round by round cost no repeated work.
class ClauseSearch {
public:
    explicit ClauseSearch(const Puzzle& puzzle);
    ~ClauseSearch();
    ClauseSearch(const ClauseSearch&) = delete;
    ClauseSearch& operator=(const ClauseSearch&) = delete;

    // As FirstSolutionByClauses with moreConflicts beyond those of the earlier runs; nodes and guesses
    // count over all runs. The cap, when given, ends the run (outOfBudget) once the conflicts of all
    // runs reach it; a run it ends is the search's last.
    SolveResult Run(std::uint64_t moreConflicts, const std::atomic<std::uint64_t>* cap = nullptr);

private:
    bool wellFormed_;
    std::unique_ptr<LinkClauses> clauses_;
    std::uint64_t conflicts_ = 0;
};

}  // namespace Larkspur::Tanglewire
