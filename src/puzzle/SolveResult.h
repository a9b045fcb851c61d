#pragma once
// What every route of the level engine answers: a count of solutions with the solutions found,
// or that its budget ran out first.
#include <cstdint>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

struct SolveResult {
    // min(number of solutions, the limit asked for); meaningful only when !outOfBudget.
    int count = 0;
    // The budget ran out before the count was settled.
    bool outOfBudget = false;
    std::vector<Solution> solutions;
    // Search nodes visited, and of them the ones where more than one option had to be tried (each
    // route says what its nodes are).
    std::uint64_t nodes = 0;
    std::uint64_t guesses = 0;
};

}  // namespace Larkspur::Tanglewire
