/*
 * Tests the window search from both sides: on open boards it must return a full, valid and
 * repeatable cover, and on boards with no solution it must give up without claiming to have proved
 * anything.
 */
#include "puzzle/WindowFill.h"

#include <gtest/gtest.h>

#include "puzzle/LinkFirst.h"
#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(WindowFillTest, CoversOpenBoardsTheExactSearchDoesNotSettle) {
    const auto boards = DataBoards("open_wide.txt");
    // Fatal, because an empty list would let the loop below pass without testing a board.
    ASSERT_EQ(boards.size(), 3u);
    for (const auto& board : boards) {
        SCOPED_TRACE(FormatPlainPuzzle(board.puzzle, board.symbols));
        const SolveResult filled = FindSolutionByWindows(board.puzzle, 1, 400000);
        ASSERT_EQ(filled.count, 1);
        EXPECT_FALSE(filled.outOfBudget);
        EXPECT_EQ(SolutionProblem(board.puzzle, filled.solutions.front()), "");
        // The same seed lays the same lines.
        EXPECT_EQ(FindSolutionByWindows(board.puzzle, 1, 400000).solutions, filled.solutions);
    }
}

TEST(WindowFillTest, GivingUpClaimsNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        // B's ends wall A's in.
        {"pair cut off", "3 2\nAB.\n.BA\n"},
        // Both pairs join, but the last cell lies between two end points.
        {"cell out of reach", "3 2\nA.A\nBB.\n"},
        // Lines that must cross.
        {"crossing", "3 3\n.A.\nB.B\n.A.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParsePlainText(c.text);
        ASSERT_EQ(parsed.size(), 1u);
        ASSERT_EQ(parsed.front().puzzle.Problem(), "");
        // The exact search confirms that the board has no solution, so the window search fails
        // here for the right reason.
        ASSERT_EQ(FirstSolutionByLinks(parsed.front().puzzle).count, 0);
        const SolveResult filled = FindSolutionByWindows(parsed.front().puzzle, 1, 50000);
        EXPECT_EQ(filled.count, 0);
        // Running out is the only way it reports failure here: count 0 with outOfBudget set means
        // "not found", not "unsolvable".
        EXPECT_TRUE(filled.outOfBudget);
        EXPECT_TRUE(filled.solutions.empty());
    }
}

}  // namespace puzzletest
