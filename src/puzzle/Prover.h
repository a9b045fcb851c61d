#pragma once
// The uniqueness prover: is a board's full-cover solution the only one? It asks the exact solver
// for a second solution, so its answer rests on the same sound rules and is never a guess.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/LinkCount.h"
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

// Prove taken a few nodes at a time (SteppedCount): the same answer however it is sliced.
class SteppedProof {
public:
    SteppedProof(Puzzle puzzle, std::uint64_t maxNodes = 0);
    // Visits up to `nodes` more nodes; true once the verdict (or the budget's end) is reached.
    bool Advance(std::uint64_t nodes) { return count_.Advance(nodes); }
    std::uint64_t Nodes() const { return count_.Nodes(); }
    // Prove's answer, once Advance said so (call once).
    std::optional<Proof> TakeProof();

private:
    SteppedCount count_;
};

// How hard a uniquely solvable board is to solve without guessing: the guesses the solver needed
// to settle it, with the board's size and number of lines breaking ties. Higher is harder.
double DifficultyScore(const Puzzle& puzzle, const Proof& proof);

}  // namespace Larkspur::Tanglewire
