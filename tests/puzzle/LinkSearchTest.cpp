#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle/BruteForce.h"
#include "puzzle/LinkCount.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/Prover.h"
#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/Random.h"
#include "puzzle/RandomBoards.h"
#include "puzzle/sat/SatBaseline.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

Puzzle Plain(const std::string& text) {
    auto puzzles = ParsePlainText(text);
    EXPECT_EQ(puzzles.size(), 1u);
    EXPECT_EQ(puzzles[0].problem, "");
    return puzzles[0].puzzle;
}

TEST(LinkSearchTest, CountsMatchBruteForceAndSatOnRandomBoardsWithBlocks) {
    PuzzleRandom random(17);
    int seen[3] = {0, 0, 0};
    for (int trial = 0; trial < 1000; ++trial) {
        const Puzzle p = RandomBoard(random);
        if (!p.Problem().empty()) continue;
        SCOPED_TRACE(FormatPlainPuzzle(p, DefaultSymbols(p.ends.size())));
        const int expected = BruteForceCount(p, 2);
        const SolveResult solved = CountSolutionsByLinks(p, 2);
        ASSERT_EQ(solved.count, expected);
        EXPECT_EQ(SatCountSolutions(p).count, expected);
        for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
        // The first-solution search takes other routes; it must agree on whether there is one.
        const SolveResult first = FirstSolutionByLinks(p);
        ASSERT_EQ(first.count, std::min(expected, 1));
        for (const Solution& s : first.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
        ++seen[expected];
    }
    // The table exercised all three answers, not just the easy one.
    EXPECT_GT(seen[0], 10);
    EXPECT_GT(seen[1], 10);
    EXPECT_GT(seen[2], 10);
}

// Boards a little bigger than the table above (single columns too), often open, so that areas
// with several chain ends around them, holes and repeated states all occur; the first-solution
// search must still find a cover exactly when one exists.
TEST(LinkSearchTest, FirstSolutionAgreesWithBruteForceOnOpenBoards) {
    PuzzleRandom random(41);
    int seen[2] = {0, 0};
    for (int trial = 0; trial < 1500; ++trial) {
        const Puzzle p = RandomBoard(random, OpenBoards);
        if (!p.Problem().empty()) continue;
        SCOPED_TRACE(FormatPlainPuzzle(p, DefaultSymbols(p.ends.size())));
        const int expected = BruteForceCount(p, 1);
        const SolveResult solved = FirstSolutionByLinks(p);
        ASSERT_EQ(solved.count, expected);
        for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
        ++seen[expected];
    }
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[1], 50);
}

TEST(LinkSearchTest, NamedBoards) {
    // The only cover runs the line back beside itself.
    const Puzzle touching = Plain("3 2\nA..\nA..\n");
    auto proof = Prove(touching);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Unique);
    EXPECT_EQ(proof->solutions[0], (Solution{{0, 1, 2, 5, 4, 3}}));

    // Corner to corner on 3 x 3: exactly the two snakes.
    const Puzzle two = Plain("3 3\nA..\n...\n..A\n");
    proof = Prove(two);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Multiple);
    ASSERT_EQ(proof->solutions.size(), 2u);
    EXPECT_NE(proof->solutions[0], proof->solutions[1]);
    for (const Solution& s : proof->solutions) EXPECT_EQ(SolutionProblem(two, s), "");
    EXPECT_EQ(BruteForceCount(two, 3), 2);

    // A cell walled in by blocks cannot be covered.
    const Puzzle walled{2, 3, {0, 1, 0, 0, 1, 0}, {{2, 5}}};
    proof = Prove(walled);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->verdict, Verdict::Unsolvable);
    EXPECT_TRUE(proof->solutions.empty());
}

TEST(LinkSearchTest, SatBaselineCutsTheLoopsOfItsFirstModel) {
    // Adjacent end points leave the rest of the board free for a closed loop, which the plain
    // clauses cannot forbid; some of these boards get such a model first.
    bool sawLoop = false;
    for (const char* text :
         {"4 4\nAA..\n....\n....\n....\n", "4 4\n....\n.AA.\n....\n....\n",
          "6 4\nAA....\n......\n......\n......\n", "6 6\n......\n......\n..AA..\n......\n......\n......\n"}) {
        const Puzzle p = Plain(text);
        const SatResult sat = SatCountSolutions(p);
        const SolveResult exact = CountSolutionsByLinks(p, 2);
        EXPECT_EQ(sat.count, exact.count) << text;
        for (const Solution& s : sat.solutions) EXPECT_EQ(SolutionProblem(p, s), "") << text;
        sawLoop = sawLoop || sat.loopCuts > 0;
    }
    EXPECT_TRUE(sawLoop);
}

// The board with `fillers` two-cell lines added in rows of their own below a row of blocks: the
// count stays the board's, while its own colours move 64 apart where they can (one in each word of
// the mask, the same bit in each) or to the top.
Puzzle WithFillerLines(const Puzzle& board, int fillers) {
    const int perRow = board.cols / 2;
    const int fillerRows = (fillers + perRow - 1) / perRow;
    Puzzle p;
    p.rows = board.rows + 1 + fillerRows;
    p.cols = board.cols;
    p.kinds = board.kinds;
    p.kinds.resize(static_cast<size_t>(p.CellCount()), 1);
    const int own = static_cast<int>(board.ends.size());
    const int total = fillers + own;
    std::vector<int> ownAt;
    ownAt.reserve(static_cast<size_t>(own));
    for (int c = 0; c < own; ++c) ownAt.push_back(std::min(64 * c + 63, total - own + c));
    int f = 0;
    for (int colour = 0; colour < total; ++colour) {
        const auto mine = std::find(ownAt.begin(), ownAt.end(), colour);
        if (mine != ownAt.end()) {
            p.ends.push_back(board.ends[static_cast<size_t>(mine - ownAt.begin())]);
            continue;
        }
        const int first = (board.rows + 1 + f / perRow) * p.cols + 2 * (f % perRow);
        ++f;
        p.kinds[static_cast<size_t>(first)] = 0;
        p.kinds[static_cast<size_t>(first + 1)] = 0;
        p.ends.emplace_back(first, first + 1);
    }
    return p;
}

TEST(LinkSearchTest, BoardsWithMoreThan64ColoursCountAsTheirCore) {
    PuzzleRandom random(29);
    for (int trial = 0; trial < 200; ++trial) {
        const Puzzle core = RandomBoard(random);
        if (!core.Problem().empty()) continue;
        const int expected = BruteForceCount(core, 2);
        // One word, two words and the widest mask.
        for (int fillers : {60, 125, Puzzle::MaxColours - 3}) {
            const Puzzle p = WithFillerLines(core, fillers);
            SCOPED_TRACE(FormatPlainPuzzle(core, DefaultSymbols(core.ends.size())) + std::to_string(fillers));
            ASSERT_EQ(p.Problem(), "");
            const SolveResult solved = CountSolutionsByLinks(p, 2);
            ASSERT_EQ(solved.count, expected);
            for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
            const SolveResult first = FirstSolutionByLinks(p);
            ASSERT_EQ(first.count, std::min(expected, 1));
            for (const Solution& s : first.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
        }
    }
}

TEST(LinkSearchTest, MalformedBoardsAreNamedAndNeverSolved) {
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
        EXPECT_EQ(CountSolutionsByLinks(c.puzzle, 2).count, 0);
    }
}

TEST(LinkSearchTest, BudgetLeavesTheAnswerOpen) {
    const Puzzle open =
        Plain("8 8\nA.......\n........\n........\n........\n........\n........\n........\n.......A\n");
    EXPECT_FALSE(Prove(open, 3).has_value());
    EXPECT_TRUE(CountSolutionsByLinks(open, 2, 3).outOfBudget);
    EXPECT_TRUE(FirstSolutionByLinks(open, 3).outOfBudget);
}

TEST(LinkSearchTest, OpenBoardsWithFewLongLinesFindASolution) {
    const auto boards = DataBoards("open.txt");
    ASSERT_EQ(boards.size(), 4u);
    for (const auto& board : boards) {
        SCOPED_TRACE(FormatPlainPuzzle(board.puzzle, board.symbols));
        // The first board needs the exact search (a line must run beside itself); the others
        // ran past this budget with the exact search alone.
        const SolveResult solved = FirstSolutionByLinks(board.puzzle, 100000);
        ASSERT_FALSE(solved.outOfBudget);
        ASSERT_EQ(solved.count, 1);
        EXPECT_EQ(SolutionProblem(board.puzzle, solved.solutions.front()), "");
    }
}

// A count taken in slices pauses between nodes, so it must walk exactly the one call's way: the
// same count, solutions, nodes and guesses, and the same end of the budget.
TEST(LinkSearchTest, ACountTakenInSlicesIsTheOneCallsCount) {
    struct Case {
        Puzzle puzzle;
        int limit;
        std::uint64_t maxNodes;
    };
    std::vector<Case> cases = {
        // Runs out of budget on the 200th node, in the middle of a slice.
        {Plain("8 8\nA.......\n........\n........\n........\n........\n........\n........\n.......A\n"), 2,
         200},
        {Plain("4 4\nA..B\n....\n....\nB..A\n"), 50, 0},
        {Plain("3 3\nA.A\n...\n...\n"), 2, 0},  // unsolvable
        {Plain("4 1\nA..A\n"), 2, 0},
    };
    PuzzleRandom random(41);
    while (cases.size() < 40) {
        const Puzzle p = RandomBoard(random, OpenBoards);
        if (p.Problem().empty()) cases.push_back({p, 3, 0});
    }
    // Two words of colours: the wide search is sliced as well.
    cases.push_back({WithFillerLines(cases[1].puzzle, 70), 2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatPlainPuzzle(c.puzzle, DefaultSymbols(c.puzzle.ends.size())));
        const SolveResult whole = CountSolutionsByLinks(c.puzzle, c.limit, c.maxNodes);
        for (std::uint64_t slice : {1, 3, 64}) {
            SteppedCount stepped(c.puzzle, c.limit, c.maxNodes);
            int steps = 1;
            while (!stepped.Advance(slice)) {
                ASSERT_LE(stepped.Nodes(), slice * static_cast<std::uint64_t>(steps)) << "a slice overran";
                ++steps;
            }
            const SolveResult sliced = stepped.TakeResult();
            EXPECT_EQ(sliced.count, whole.count) << slice;
            EXPECT_EQ(sliced.outOfBudget, whole.outOfBudget) << slice;
            EXPECT_EQ(sliced.solutions, whole.solutions) << slice;
            EXPECT_EQ(sliced.nodes, whole.nodes) << slice;
            EXPECT_EQ(sliced.guesses, whole.guesses) << slice;
        }
    }
}

}  // namespace puzzletest
