#include <gtest/gtest.h>

#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/Solver.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(PuzzleTextTest, PlainTextReadsBoardsSkipsCommentsAndKeepsNumbering) {
    const std::string text =
        "# two boards and a broken one\n"
        "3 2\nA.B\nA.B\n"
        "\n\n"
        "2 2\nAA\n"  // a row short
        "\n"
        "# the next board\n"
        "4 1\nA..A\n";
    const auto puzzles = ParsePlainText(text);
    ASSERT_EQ(puzzles.size(), 3u);
    EXPECT_EQ(puzzles[0].problem, "");
    EXPECT_EQ(puzzles[0].symbols, "AB");
    EXPECT_EQ(puzzles[0].puzzle.ends, (std::vector<std::pair<int, int>>{{0, 3}, {2, 5}}));
    EXPECT_EQ(puzzles[1].problem, "it has 1 rows, not 2");
    EXPECT_EQ(puzzles[2].problem, "");
    EXPECT_EQ(puzzles[2].puzzle.cols, 4);
    EXPECT_TRUE(IsPlainText(text));
    EXPECT_FALSE(IsPlainText("warm_up_001\n{\"rows\":1}"));
}

TEST(PuzzleTextTest, MalformedPlainBoardsSayWhy) {
    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c : {Case{"3 1\nA.B\n", "the mark 'A' appears 1 time, not twice"},
                          Case{"3 1\nAAA\n", "the mark 'A' appears 3 times, not twice"},
                          Case{"3 1\nA.\n", "row 1 has 2 characters, not 3"},
                          Case{"x 1\nA.A\n", "the first line is not \"W H\": \"x 1\""},
                          Case{"3 1\n...\n", "there are no end points"}}) {
        const auto puzzles = ParsePlainText(c.text);
        ASSERT_EQ(puzzles.size(), 1u) << c.text;
        EXPECT_EQ(puzzles[0].problem, c.problem) << c.text;
    }
}

TEST(PuzzleTextTest, LevelFileRoundTripsThroughTheGamesReader) {
    const Puzzle board{2, 3, {0, 0, 0, 1, 0, 0}, {{0, 4}}};
    const auto solved = CountSolutions(board, 1);
    ASSERT_EQ(solved.count, 1);
    const std::string text = LevelFileText("puzzle_1", board, solved.solutions[0]);
    EXPECT_EQ(text,
              "puzzle_1\n{\"rows\":2,\"cols\":3,\"cells\":[[0,0,0],[1,0,0]],\"line_coords\":[[0,0,0,1,0,2,1,"
              "2,1,1]]}\n");
    LevelData level(host::TextAsset::FromText("puzzle_1.txt", text), "p", 0);
    ASSERT_TRUE(level.IsUsable());
    EXPECT_EQ(level.Id(), "puzzle_1");
    const Puzzle back = Puzzle::FromLevel(level);
    EXPECT_EQ(back.kinds, board.kinds);
    EXPECT_EQ(back.ends, board.ends);
    ASSERT_EQ(level.LinePositions().size(), 1u);
    EXPECT_EQ(level.LinePositions()[0].size(), solved.solutions[0][0].size());

    const TextPuzzle parsed = ParseLevelText("puzzle_1.txt", text);
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.puzzle.ends, board.ends);
    EXPECT_EQ(ParseLevelText("bad.txt", "id\n{broken").problem, "it is not a usable level file");
}

TEST(PuzzleTextTest, SolutionGridFillsEveryCellWithItsLine) {
    const auto puzzles = ParsePlainText("3 2\nA.A\nB.B\n");
    const auto solved = CountSolutions(puzzles[0].puzzle, 1);
    ASSERT_EQ(solved.count, 1);
    EXPECT_EQ(FormatPlainSolution(puzzles[0].puzzle, solved.solutions[0], puzzles[0].symbols), "AAA\nBBB\n");
    EXPECT_EQ(FormatPlainPuzzle(puzzles[0].puzzle, puzzles[0].symbols), "3 2\nA.A\nB.B\n");
}

}  // namespace puzzletest
