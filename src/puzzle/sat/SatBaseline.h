#pragma once
// A plain SAT encoding of a board, solved by CaDiCaL: the yardstick the exact solver is measured
// and cross-checked against (benchmarks and content tests only; the game does not link it).
// Variables: a colour per normal cell (exactly one) and an on/off per link between neighbours;
// an end point takes one link, any other cell two, and a link joins cells of one colour. Loops
// cannot be ruled out in clauses of that size, so each model is searched for loops and every loop
// found is cut with a clause and the solver asked again; one blocking clause then asks for a
// second solution (a limit of 1 stops at the first).
#include <atomic>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

struct SatResult {
    // min(solutions, limit).
    int count = 0;
    std::vector<Solution> solutions;
    // Loop-cutting clauses added on the way.
    int loopCuts = 0;
    // The stop flag ended the search first (count then means nothing).
    bool stopped = false;
};

// The board must be well formed (Puzzle::Problem() empty); a malformed one counts 0.
// The stop flag, when given, is read as CaDiCaL goes.
SatResult SatCountSolutions(const Puzzle& puzzle, int limit = 2, const std::atomic<bool>* stop = nullptr);

}  // namespace Larkspur::Tanglewire
