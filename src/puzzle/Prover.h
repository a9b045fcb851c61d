#pragma once
// The uniqueness prover: is a board's full-cover solution the only one? It asks the exact solver
// for a second solution, so its answer rests on the same sound rules and is never a guess.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

enum class Verdict { Unique, Multiple, Unsolvable };

struct Proof {
    Verdict verdict = Verdict::Unsolvable;
    // One solution when unique, both found when multiple, none when unsolvable.
    std::vector<Solution> solutions;
    std::uint64_t nodes = 0;
    std::uint64_t guesses = 0;
};

// "unique", "multiple" or "unsolvable".
std::string_view VerdictName(Verdict verdict);

// No answer when maxNodes (0: no budget) ran out first.
std::optional<Proof> Prove(const Puzzle& puzzle, std::uint64_t maxNodes = 0);

// How hard a uniquely solvable board is to solve without guessing: the guesses the solver needed
// to settle it, with the board's size and number of lines breaking ties. Higher is harder.
double DifficultyScore(const Puzzle& puzzle, const Proof& proof);

}  // namespace Larkspur::Tanglewire
