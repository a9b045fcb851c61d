#pragma once
// A cover found by repair rather than by search, for big open boards where the exact search drowns
// in the empty space between a few long lines. Every line is first routed on its own, the cells
// several lines want growing dearer each round until each line keeps cells of its own; then small
// windows round the cells no line covers yet are solved exactly, with everything outside the window
// held as it is, until every cell is covered. It only ever finds: when it gives up nothing is
// proven, so the exact search keeps the last word.
#include <cstdint>

#include "puzzle/Puzzle.h"
#include "puzzle/SolveBudgets.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// count 1 with the solution, or outOfBudget when the windows spent about maxNodes search nodes
// (nodes counts them) over all tries without covering the board, or a pair cannot be joined at
// all. The same seed gives the same solution on every platform. Of the budgets it reads the
// windows' own and, for each window, linkFirstRound.
SolveResult FindSolutionByWindows(const Puzzle& puzzle, std::uint64_t seed, std::uint64_t maxNodes,
                                  const SolveBudgets& budgets = {});

}  // namespace Larkspur::Tanglewire
