#include "puzzle/AllRoutes.h"

#include <gtest/gtest.h>

#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TextHash.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(AllRoutesTest, TheAnswerDoesNotDependOnTheThreadCount) {
    // An open board the link search does not settle soon; the windows do.
    const auto boards = DataBoards("open_wide.txt");
    ASSERT_EQ(boards.size(), 3u);
    const Puzzle& p = boards[1].puzzle;
    const SolveResult one = FirstSolutionByAllRoutes(p, 1);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(SolutionProblem(p, one.solutions.front()), "");
    EXPECT_EQ(FirstSolutionByAllRoutes(p, 3).solutions, one.solutions);
    // Which route settles it, after how many nodes, and with which cover: the same in every version.
    std::string walk = std::to_string(one.nodes) + " " + std::to_string(one.guesses) + "\n";
    walk += FormatPlainSolution(p, one.solutions.front(), boards[1].symbols);
    EXPECT_EQ(TextHash(walk), 0x5d97c20d9ebff147ULL) << walk;
}

TEST(AllRoutesTest, ABoardWithoutASolutionIsProvenSo) {
    for (const char* text : {"3 3\n.A.\nB.B\n.A.\n", "3 2\nA.A\nBB.\n"}) {
        SCOPED_TRACE(text);
        const auto parsed = ParsePlainText(text);
        ASSERT_EQ(parsed.size(), 1u);
        const SolveResult none = FirstSolutionByAllRoutes(parsed.front().puzzle, 2);
        EXPECT_EQ(none.count, 0);
        EXPECT_FALSE(none.outOfBudget);
        EXPECT_TRUE(none.solutions.empty());
    }
}

}  // namespace puzzletest
