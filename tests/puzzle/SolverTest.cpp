/*
 * Checks the exact solver and the prover against answers reached by other means: brute force and a
 * SAT count on random tiny boards, and results worked out by hand on fixed ones. Boards come from
 * plain text, literal Puzzle values or a seeded draw. Solutions list cell indices row by row, and
 * SolutionProblem returns an empty string for a valid one.
 */
#include <gtest/gtest.h>

#include "puzzle/BruteForce.h"
#include "puzzle/Prover.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/Random.h"
#include "puzzle/Solver.h"
#include "puzzle/sat/SatBaseline.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

// The text header gives columns, then rows, so "3 2" is three wide and two high, the reverse of a
// Puzzle literal. Fatal asserts need a void function, so a problem found here is reported and the
// test runs on.
Puzzle Plain(const std::string& text) {
    auto puzzles = ParsePlainText(text);
    EXPECT_EQ(puzzles.size(), 1u);
    EXPECT_EQ(puzzles[0].problem, "");
    return puzzles[0].puzzle;
}

// A random tiny board: some blocks, and end points for up to three colours on open cells.
Puzzle RandomBoard(PuzzleRandom& random) {
    Puzzle p;
    p.rows = random.Between(2, 4);
    p.cols = random.Between(2, 5);
    p.kinds.assign(static_cast<size_t>(p.CellCount()), 0);
    for (auto& kind : p.kinds)
        if (random.Below(100) < 15) kind = static_cast<int>(1 + random.Below(2));
    std::vector<int> open;
    for (int i = 0; i < p.CellCount(); ++i)
        if (p.IsOpen(i)) open.push_back(i);
    // Each colour uses up two open cells, so three open cells allow one colour at most. With fewer
    // than two the board gets no end points, which Problem() reports.
    const int colours = std::min(static_cast<int>(open.size()) / 2, random.Between(1, 3));
    for (int c = 0; c < colours; ++c) {
        int picks[2];
        for (int& pick : picks) {
            const size_t k = random.Below(static_cast<std::uint32_t>(open.size()));
            pick = open[k];
            // Taking the cell out keeps two end points from sharing it.
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        }
        p.ends.emplace_back(picks[0], picks[1]);
    }
    return p;
}

TEST(SolverTest, CountsMatchBruteForceAndSatOnRandomBoardsWithBlocks) {
    PuzzleRandom random(17);
    int seen[3] = {0, 0, 0};
    for (int trial = 0; trial < 1000; ++trial) {
        const Puzzle p = RandomBoard(random);
        if (!p.Problem().empty()) continue;
        SCOPED_TRACE(FormatPlainPuzzle(p, DefaultSymbols(p.ends.size())));
        // Counting stops at 2, so the answer is 0, 1 or 2 (two or more) and can index seen.
        const int expected = BruteForceCount(p, 2);
        const SolveResult solved = CountSolutions(p, 2);
        ASSERT_EQ(solved.count, expected);
        EXPECT_EQ(SatCountSolutions(p).count, expected);
        for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
        ++seen[expected];
    }
    // The table exercised all three answers, not just the easy one.
    EXPECT_GT(seen[0], 10);
    EXPECT_GT(seen[1], 10);
    EXPECT_GT(seen[2], 10);
}

TEST(SolverTest, NamedBoards) {
    // The only cover runs the line back beside itself.
    const Puzzle touching = Plain("3 2\nA..\nA..\n");
    auto proof = Prove(touching);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Unique);
    // Cells 0 to 2 are the top row, 3 to 5 the bottom one. Stepping straight from 0 to 3 would
    // leave four cells bare.
    EXPECT_EQ(proof->solutions[0], (Solution{{0, 1, 2, 5, 4, 3}}));

    // Corner to corner on 3 x 3: exactly the two snakes.
    const Puzzle two = Plain("3 3\nA..\n...\n..A\n");
    proof = Prove(two);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Multiple);
    ASSERT_EQ(proof->solutions.size(), 2u);
    EXPECT_NE(proof->solutions[0], proof->solutions[1]);
    for (const Solution& s : proof->solutions) EXPECT_EQ(SolutionProblem(two, s), "");
    // The limit of 3 would let a third solution show.
    EXPECT_EQ(BruteForceCount(two, 3), 2);

    // A cell walled in by blocks cannot be covered.
    const Puzzle walled{2, 3, {0, 1, 0, 0, 1, 0}, {{2, 5}}};
    proof = Prove(walled);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Unsolvable);
    EXPECT_TRUE(proof->solutions.empty());
}

TEST(SolverTest, SatBaselineCutsTheLoopsOfItsFirstModel) {
    // Adjacent end points leave the rest of the board free for a closed loop, which the plain
    // clauses cannot forbid; some of these boards get such a model first.
    bool sawLoop = false;
    for (const char* text :
         {"4 4\nAA..\n....\n....\n....\n", "4 4\n....\n.AA.\n....\n....\n",
          "6 4\nAA....\n......\n......\n......\n", "6 6\n......\n......\n..AA..\n......\n......\n......\n"}) {
        const Puzzle p = Plain(text);
        const SatResult sat = SatCountSolutions(p);
        const SolveResult exact = CountSolutions(p, 2);
        EXPECT_EQ(sat.count, exact.count) << text;
        for (const Solution& s : sat.solutions) EXPECT_EQ(SolutionProblem(p, s), "") << text;
        sawLoop = sawLoop || sat.loopCuts > 0;
    }
    EXPECT_TRUE(sawLoop);
}

TEST(SolverTest, MalformedBoardsAreNamedAndNeverSolved) {
    struct Case {
        Puzzle puzzle;
        std::string problem;
    };
    const Case cases[] = {
        {{0, 0, {}, {}}, "the board is empty"},
        {{1, 3, {0, 0, 0}, {}}, "there are no end points"},
        {{1, 3, {0, 1, 0}, {{0, 1}}}, "the end point at (0,1) is not on a normal cell"},
        {{1, 4, {0, 0, 0, 0}, {{0, 1}, {1, 3}}}, "two end points share (0,1)"},
        {{1, 3, {0, 0, 0}, {{0, 7}}}, "an end point of colour 1 is off the board"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.puzzle.Problem(), c.problem);
        // A count of 0 is also what an unsolvable board gives; Problem() tells the two apart.
        EXPECT_EQ(CountSolutions(c.puzzle, 2).count, 0);
    }
}

TEST(SolverTest, BudgetLeavesTheAnswerOpen) {
    // Covering 64 cells takes 63 steps, an odd number, but opposite corners lie an even number of
    // steps apart, so no solution exists. Stopped this early, the solver must still leave the
    // answer open. A parity check ahead of the search would settle this board and upset the test.
    const Puzzle open =
        Plain("8 8\nA.......\n........\n........\n........\n........\n........\n........\n.......A\n");
    EXPECT_FALSE(Prove(open, 3).has_value());
    EXPECT_TRUE(CountSolutions(open, 2, 3).outOfBudget);
}

}  // namespace puzzletest
