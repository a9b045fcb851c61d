#pragma once
// The first solution of any board, for `solve`, by whichever of three routes settles it first:
//   * the link search (LinkFirst.h): small boards and the game's own levels, at once;
//   * clause learning (LinkClauses.h): big dense boards, where the link search thrashes;
//   * windows (WindowFill.h): big open boards with few long lines, where both drown. A try of
//     theirs either finishes or sticks, and which one does depends on its seed, so each round
//     runs several seeds.
// They take turns under budgets that double each round. The first two are exact, so a board
// without a solution is still proven so; the windows only ever find.
#include "puzzle/Puzzle.h"
#include "puzzle/SolveBudgets.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire {

// Runs until the board is settled, the clause search and the window seeds of a round spread over
// `threads` threads. The answer depends on neither the thread count nor timing: a round's runs
// are judged in a fixed order once all of them are done. count 1 with the solution, or 0 when
// there is none (or the board is malformed); nodes and guesses add up the link search's and the
// windows' nodes.
SolveResult FirstSolutionByAllRoutes(const Puzzle& puzzle, int threads = 1, const SolveBudgets& budgets = {});

}  // namespace Larkspur::Tanglewire
