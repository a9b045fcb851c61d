/*
 * Finds a solution by turning the board into clauses over link variables and colour bits and
 * handing them to ClauseSolver. Clauses fix how many links each cell has and carry the colour
 * along every link that is on, but they still allow closed loops. LinkClauses::Solve therefore
 * repeats: solve, look for loops in the model, add a clause against each, solve again. The solver
 * lives as long as the object, so clauses and the conflict count carry over between calls, which
 * ClauseSearch uses to search in instalments.
 */
#include "puzzle/LinkClauses.h"

#include <memory>
#include <vector>

#include "puzzle/LinkGraph.h"

namespace Larkspur::Tanglewire {

namespace {

size_t Index(int i) {
    return static_cast<size_t>(i);
}

}  // namespace

// Variables are numbered from 1, links first and then the colour bits of each open cell. A
// negative number in a clause means the variable is off.
class LinkClauses : private LinkGraph {
public:
    explicit LinkClauses(const Puzzle& puzzle) : LinkGraph(puzzle) {
        // bits_ becomes the smallest number of bits that tells all colours apart: 5 colours need
        // 3, a single colour needs none.
        const int n = puzzle.CellCount();
        while ((1 << bits_) < static_cast<int>(puzzle.ends.size())) ++bits_;
        // Links first, so that ties in the decision order fall on them.
        for (size_t l = 0; l < links_.size(); ++l) solver_.NewVariable();
        firstBit_.assign(Index(n), 0);
        for (int i = 0; i < n; ++i) {
            if (!puzzle.IsOpen(i) || bits_ == 0) continue;
            firstBit_[Index(i)] = solver_.NewVariable();
            // Only the first number is kept, so a cell's bits must be created one right after
            // another for BitVar to find them.
            for (int b = 1; b < bits_; ++b) solver_.NewVariable();
            // The links decide; bits follow from them along each line (and on a loop, which the
            // cuts below remove, any value fits).
            for (int b = 0; b < bits_; ++b) solver_.SetDecisionVariable(BitVar(i, b), false);
        }
    }

    // Searches until maxConflicts conflicts in all (0: no budget); a later call goes on from there.
    SolveResult Solve(std::uint64_t maxConflicts, const std::atomic<bool>* stop,
                      const std::atomic<std::uint64_t>* cap = nullptr) {
        SolveResult result;
        // Encoded on the first call only; later calls keep the clauses and the loop cuts already
        // added.
        if (!encoded_) Encode();
        encoded_ = true;
        for (;;) {
            // The count runs over all rounds and calls, so each round gets only what is left: of
            // 16384, after 10000 conflicts, 6384.
            const std::uint64_t spent = solver_.GetStats().conflicts;
            if (maxConflicts != 0 && spent >= maxConflicts) {
                result.outOfBudget = true;
                break;
            }
            const ClauseSolver::Answer answer =
                solver_.Solve(maxConflicts == 0 ? 0 : maxConflicts - spent, stop, cap);
            if (answer == ClauseSolver::Answer::Unknown) {
                result.outOfBudget = true;
                break;
            }
            // No budget flag is set here: count 0 is then a proof that there is no solution, since
            // the loop cuts remove no real one.
            if (answer == ClauseSolver::Answer::Unsatisfiable) break;
            std::vector<bool> on(links_.size());
            for (size_t l = 0; l < links_.size(); ++l)
                on[l] = solver_.ModelValue(LinkVar(static_cast<int>(l)));
            // Each cut rules out the model just found, so the same one cannot come back.
            if (CutLoops(on) > 0) continue;
            result.count = 1;
            result.solutions.push_back(Paths(on));
            break;
        }
        // Both figures are totals since the object was made, so adding them up over several calls
        // would count work twice.
        result.nodes = solver_.GetStats().decisions;
        result.guesses = solver_.GetStats().conflicts;
        return result;
    }

private:
    int LinkVar(int link) const { return 1 + link; }
    int BitVar(int cell, int bit) const { return firstBit_[Index(cell)] + bit; }

    void Encode() {
        for (int i = 0; i < puzzle_.CellCount(); ++i)
            if (puzzle_.IsOpen(i)) EncodeDegree(i);
        // The bits of both end points are fixed to the colour's index: colour 5 sets bit 0 on, bit
        // 1 off and bit 2 on.
        for (size_t c = 0; c < puzzle_.ends.size(); ++c) {
            for (int cell : {puzzle_.ends[c].first, puzzle_.ends[c].second})
                for (int b = 0; b < bits_; ++b)
                    solver_.AddClause({((c >> b) & 1) ? BitVar(cell, b) : -BitVar(cell, b)});
        }
        for (size_t l = 0; l < links_.size(); ++l) {
            const int e = LinkVar(static_cast<int>(l));
            const auto [i, j] = links_[l];
            for (int b = 0; b < bits_; ++b) {
                // The two clauses together say that a link that is on has equal bits at both
                // cells. Along a line the colour cannot change, so it cannot join end points of
                // different colours.
                solver_.AddClause({-e, -BitVar(i, b), BitVar(j, b)});
                solver_.AddClause({-e, BitVar(i, b), -BitVar(j, b)});
            }
        }
        CutSquares();
    }

    // Exactly one link at an end point, two at any other normal cell.
    void EncodeDegree(int cell) {
        const std::vector<int>& inc = incident_[Index(cell)];
        const int need = isEnd_[Index(cell)] ? 1 : 2;
        const int k = static_cast<int>(inc.size());
        std::vector<int> clause;
        // Runs through all subsets of the cell's links. With 4 links, an end point gets one clause
        // of all four (at least one on) and six pairs (at most one on).
        for (int mask = 0; mask < (1 << k); ++mask) {
            const int size = __builtin_popcount(static_cast<unsigned>(mask));
            // At least `need`: any k - need + 1 links hold an on one; at most: any need + 1 an off one.
            const bool atLeast = size == k - need + 1;
            const bool atMost = size == need + 1;
            if (!atLeast && !atMost) continue;
            clause.clear();
            for (int b = 0; b < k; ++b)
                if (mask & (1 << b))
                    clause.push_back(atLeast ? LinkVar(inc[Index(b)]) : -LinkVar(inc[Index(b)]));
            solver_.AddClause(clause);
            // Happens when k is twice `need`, as for a plain cell with 4 links: each of the 4
            // triples must hold one link on and one off.
            if (atLeast && atMost) {
                // need + 1 == k - need + 1: the same subset carries both kinds.
                for (int& lit : clause) lit = -lit;
                solver_.AddClause(clause);
            }
        }
        // Fewer links than needed (the at-least subsets above may have no size that fits).
        if (k < need) solver_.AddClause(std::span<const int>{});
    }

    // Four links around a 2 x 2 square would close the smallest loop. Forbidding them from the
    // start spares a round of solving and cutting for each.
    void CutSquares() {
        for (int r = 0; r + 1 < puzzle_.rows; ++r) {
            for (int c = 0; c + 1 < puzzle_.cols; ++c) {
                const int a = r * puzzle_.cols + c;
                const int cells[4] = {a, a + 1, a + puzzle_.cols, a + puzzle_.cols + 1};
                std::vector<int> clause;
                for (int x : cells)
                    for (int link : incident_[Index(x)]) {
                        const auto [i, j] = links_[Index(link)];
                        const bool inside =
                            (i == cells[0] || i == cells[1] || i == cells[2] || i == cells[3]) &&
                            (j == cells[0] || j == cells[1] || j == cells[2] || j == cells[3]);
                        // A link is met from both of its cells; testing i == x takes it once.
                        if (inside && i == x) clause.push_back(-LinkVar(link));
                    }
                // With fewer than four links the square cannot close, so it needs no clause.
                if (clause.size() == 4) solver_.AddClause(clause);
            }
        }
    }

    // Cuts every component of on links that holds no end point; how many there were.
    int CutLoops(const std::vector<bool>& on) {
        const std::vector<std::vector<int>> loops = EndlessComponents(on);
        std::vector<bool> inside(Index(puzzle_.CellCount()), false);
        for (const std::vector<int>& component : loops) {
            for (int i : component) inside[Index(i)] = true;
            // No end point lies inside, so in a real solution some line must enter from outside:
            // at least one link across the border is on. If there is none, the clause is empty and
            // the board has no solution.
            std::vector<int> leaving;
            for (int i : component)
                for (int link : incident_[Index(i)])
                    if (!inside[Index(Other(link, i))]) leaving.push_back(LinkVar(link));
            // Cleared again so that the next component sees only its own cells marked.
            for (int i : component) inside[Index(i)] = false;
            solver_.AddClause(leaving);
        }
        return static_cast<int>(loops.size());
    }

    ClauseSolver solver_;
    int bits_ = 0;
    std::vector<int> firstBit_;
    bool encoded_ = false;
};

SolveResult FirstSolutionByClauses(const Puzzle& puzzle, std::uint64_t maxConflicts,
                                   const std::atomic<bool>* stop) {
    if (!puzzle.Problem().empty()) return {};
    return LinkClauses(puzzle).Solve(maxConflicts, stop);
}

ClauseSearch::ClauseSearch(const Puzzle& puzzle) : wellFormed_(puzzle.Problem().empty()) {
    // clauses_ stays empty for a malformed puzzle, which is why Run tests wellFormed_ first.
    if (wellFormed_) clauses_ = std::make_unique<LinkClauses>(puzzle);
}

// Defined here because LinkClauses is a complete type only in this source file.
ClauseSearch::~ClauseSearch() = default;

SolveResult ClauseSearch::Run(std::uint64_t moreConflicts, const std::atomic<std::uint64_t>* cap) {
    if (!wellFormed_) return {};
    // Solve takes a total, not an increment: calls with 16384 and then 32768 allow 49152 in all.
    // Conflicts left over from a call that stopped early carry over to the next.
    conflicts_ += moreConflicts;
    return clauses_->Solve(conflicts_, nullptr, cap);
}

}  // namespace Larkspur::Tanglewire
