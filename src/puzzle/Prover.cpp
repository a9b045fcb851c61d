/*
 * Turns the solver's count of solutions, sought up to two, into a verdict, and rates how hard a
 * board is. The one-shot and the sliced proof ask with the same limit and share one conversion of
 * the result. The score reads the guesses that conversion carried over.
 */
#include "puzzle/Prover.h"

#include <cmath>

namespace Larkspur::Tanglewire {

std::string_view VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Unique:
            return "unique";
        case Verdict::Multiple:
            return "multiple";
        case Verdict::Unsolvable:
            return "unsolvable";
    }
    return "unsolvable";
}

namespace {

std::optional<Proof> ProofOf(SolveResult result) {
    // Tested before the count, because a search cut short may hold 0 or 1 solutions with others
    // still unfound.
    if (result.outOfBudget) return std::nullopt;
    Proof proof;
    proof.verdict = result.count == 0   ? Verdict::Unsolvable
                    : result.count == 1 ? Verdict::Unique
                                        : Verdict::Multiple;
    proof.solutions = std::move(result.solutions);
    proof.nodes = result.nodes;
    proof.guesses = result.guesses;
    return proof;
}

}  // namespace

std::optional<Proof> Prove(const Puzzle& puzzle, std::uint64_t maxNodes) {
    return ProofOf(CountSolutionsByLinks(puzzle, 2, maxNodes));
}

SteppedProof::SteppedProof(Puzzle puzzle, std::uint64_t maxNodes) : count_(std::move(puzzle), 2, maxNodes) {}

std::optional<Proof> SteppedProof::TakeProof() {
    return ProofOf(count_.TakeResult());
}

double DifficultyScore(const Puzzle& puzzle, const Proof& proof) {
    // Open cells per line: long lines through wide open ground are harder to see.
    int open = 0;
    for (int i = 0; i < puzzle.CellCount(); ++i) open += puzzle.IsOpen(i) ? 1 : 0;
    const double cellsPerLine =
        puzzle.ends.empty() ? 0.0 : static_cast<double>(open) / static_cast<double>(puzzle.ends.size());
    // The 1 added inside the logarithm makes zero guesses add 0. With 7 guesses, 100 open cells
    // and 5 lines the score is 10 * log2(8) + 20 + 1 = 51.
    return 10.0 * std::log2(1.0 + static_cast<double>(proof.guesses)) + cellsPerLine + 0.01 * open;
}

}  // namespace Larkspur::Tanglewire
