#pragma once
// The exact count by the link search (LinkSearch.h): the route the prover and the generator
// take. Every solution up to the limit is found, none is ever cut away, so a count below the limit
// is a proof.
#include <cstdint>

#include "puzzle/Puzzle.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// Counts full-cover solutions up to `limit` (at least 1); maxNodes 0 means no budget.
// The board must be well formed (Puzzle::Problem() empty); a malformed one counts 0.
SolveResult CountSolutionsByLinks(const Puzzle& puzzle, int limit, std::uint64_t maxNodes = 0);

}  // namespace Larkspur::Tanglewire
