/*
 * Checks the two text forms of a board: plain text, with a size line and rows of marks, and the
 * level file that the game reads. Parsing plain text yields one entry per board with its own
 * problem string, so a broken board is reported in its place and its neighbours are still read.
 * Several tests go full circle, formatting a parsed board back to its input or reading a written
 * level file again through LevelData and ParseLevelText. FirstSolutionByLinks supplies the
 * solutions, and the boards given to it have just one cover, which is why exact output can be
 * expected.
 */
#include <gtest/gtest.h>

#include "host/platform/Resources.h"
#include "host/platform/Utf8.h"
#include "levels/LevelData.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/PuzzleText.h"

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
    EXPECT_EQ(puzzles[0].symbols, (std::vector<std::string>{"A", "B"}));
    // Cells are numbered row by row from 0, so on this board of width 3 the A at row 1, column 0
    // is cell 3 and the B at row 1, column 2 is cell 5. Entry k of ends belongs to entry k of
    // symbols.
    EXPECT_EQ(puzzles[0].puzzle.ends, (std::vector<std::pair<int, int>>{{0, 3}, {2, 5}}));
    // The blank line ends the second board after one row. It still takes up index 1, so the last
    // board stays at index 2.
    EXPECT_EQ(puzzles[1].problem, "it has 1 rows, not 2");
    EXPECT_EQ(puzzles[2].problem, "");
    EXPECT_EQ(puzzles[2].puzzle.cols, 4);
    EXPECT_TRUE(IsPlainText(text));
    // A level file starts with an id line instead of a "W H" line, which is enough to tell the two
    // forms apart.
    EXPECT_FALSE(IsPlainText("warm_up_001\n{\"rows\":1}"));
}

TEST(PuzzleTextTest, MalformedPlainBoardsSayWhy) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // In the first case both A and B appear once, and the message names A, the earlier mark.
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

// Marks of two, three and four bytes; rows are counted in characters, and a row that is not
// UTF-8 spoils only its own board.
TEST(PuzzleTextTest, PlainTextIsReadAsUtf8) {
    const std::string board = "4 2\né€𝄞.\né€𝄞.\n";
    const auto read = ParsePlainText(board);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].problem, "");
    EXPECT_EQ(read[0].symbols, (std::vector<std::string>{"é", "€", "𝄞"}));
    // The second row starts at cell 4, the width in characters; each row is 9 bytes of marks plus
    // the dot.
    EXPECT_EQ(read[0].puzzle.ends, (std::vector<std::pair<int, int>>{{0, 4}, {1, 5}, {2, 6}}));
    EXPECT_EQ(FormatPlainPuzzle(read[0].puzzle, read[0].symbols), board);
    const auto solved = FirstSolutionByLinks(read[0].puzzle);
    ASSERT_EQ(solved.count, 1);
    // The free cells are 3 and 7. The first two lines join neighbouring ends, so the third must
    // run 2, 3, 7, 6 and fill the last column.
    EXPECT_EQ(FormatPlainSolution(read[0].puzzle, solved.solutions[0], read[0].symbols), "é€𝄞𝄞\né€𝄞𝄞\n");

    struct Case {
        std::string text;
        std::string problem;
    };
    // Bytes are counted from 1 and the number points at the start of the bad sequence: the valid B
    // is byte 1, so every bad row below fails at byte 2, however long its sequence is.
    const std::string badRow = "row 2 is not valid UTF-8 (byte 2)";
    for (const Case& c : {Case{"3 1\né.é\n", ""}, Case{"3 1\néé\n", "row 1 has 2 characters, not 3"},
                          Case{"2 1\néé.\n", "row 1 has 3 characters, not 2"},
                          Case{"3 1\né.e\n", "the mark 'é' appears 1 time, not twice"},
                          Case{"3 1\nΩ Ω\n", "row 1 has a space in it"},
                          Case{"3 2\nA.A\nB\x80", badRow},              // a continuation byte alone
                          Case{"3 2\nA.A\nB\xC3", badRow},              // a lead byte cut short
                          Case{"3 2\nA.A\nB\xC0\xAF", badRow},          // overlong '/'
                          Case{"3 2\nA.A\nB\xE0\x80\xAF", badRow},      // overlong '/'
                          Case{"3 2\nA.A\nB\xED\xA0\x80", badRow},      // a surrogate half
                          Case{"3 2\nA.A\nB\xF4\x90\x80\x80", badRow},  // past U+10FFFF
                          Case{"3 2\nA.A\nB\xFF", badRow}}) {
        // Bad rows end with a B (added here so no escape swallows it); a good board follows.
        const std::string text = c.problem == badRow ? c.text + "B\n" : c.text;
        // The case text already ends its last row, so the extra newline makes the blank line that
        // separates it from the next board.
        const auto puzzles = ParsePlainText(text + "\n1 2\nZ\nZ\n");
        ASSERT_EQ(puzzles.size(), 2u) << text;
        EXPECT_EQ(puzzles[0].problem, c.problem) << text;
        EXPECT_EQ(puzzles[1].problem, "") << text;
    }
    EXPECT_EQ(ParsePlainText("3 1\nBB\xC3\n")[0].problem, "row 1 is not valid UTF-8 (byte 3)");
}

TEST(PuzzleTextTest, DefaultMarksAreDistinctSingleCharactersKeepingTheAsciiOnesFirst) {
    // Asking for ten marks too many shows that the list stops at MaxColours.
    const std::vector<std::string> marks = DefaultSymbols(Puzzle::MaxColours + 10);
    ASSERT_EQ(marks.size(), static_cast<size_t>(Puzzle::MaxColours));
    const std::string ascii = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=?<>!";
    for (size_t k = 0; k < ascii.size(); ++k) EXPECT_EQ(marks[k], ascii.substr(k, 1));
    EXPECT_EQ(DefaultSymbols(3), (std::vector<std::string>{"A", "B", "C"}));
    // Every mark twice in a 256 x 2 board: one character each, none empty, none repeated.
    std::string row;
    for (const std::string& mark : marks) {
        EXPECT_EQ(host::Utf8CharLength(mark, 0), mark.size()) << mark;
        // These characters already have a meaning in plain text: a dot is a free cell, a line
        // starting with # can be a comment, and a space inside a row is refused.
        EXPECT_TRUE(mark != "." && mark != "#" && mark != " " && mark != "\t") << mark;
        row += mark;
    }
    const std::string text = std::to_string(marks.size()) + " 2\n" + row + "\n" + row + "\n";
    const auto read = ParsePlainText(text);
    ASSERT_EQ(read.size(), 1u);
    // A mark occurring twice in the list would appear four times on the board and be reported
    // here, so an empty problem also proves the marks distinct.
    EXPECT_EQ(read[0].problem, "");
    EXPECT_EQ(read[0].symbols, marks);
    EXPECT_EQ(FormatPlainPuzzle(read[0].puzzle, read[0].symbols), text);
}

TEST(PuzzleTextTest, LevelFileRoundTripsThroughTheGamesReader) {
    // Cell 3 is a block and the ends are cells 0 and 4. The line cannot step from 1 straight to 4
    // without missing 2 and 5, so it runs 0, 1, 2, 5, 4.
    const Puzzle board{2, 3, {0, 0, 0, 1, 0, 0}, {{0, 4}}};
    const auto solved = FirstSolutionByLinks(board);
    ASSERT_EQ(solved.count, 1);
    const std::string text = LevelFileText("puzzle_1", board, solved.solutions[0]);
    // Each line is a flat list of row and column pairs: cell 5 on a board of 3 columns is written
    // as 1,2.
    EXPECT_EQ(text,
              "puzzle_1\n{\"rows\":2,\"cols\":3,\"cells\":[[0,0,0],[1,0,0]],\"line_coords\":[[0,0,0,1,0,2,1,"
              "2,1,1]]}\n");
    LevelData level(host::TextAsset::FromText("puzzle_1.txt", text), "p", 0);
    ASSERT_TRUE(level.IsUsable());
    EXPECT_EQ(level.Id(), "puzzle_1");
    // The file has no separate list of ends, so they have to be recovered from the line
    // coordinates.
    const Puzzle back = Puzzle::FromLevel(level);
    EXPECT_EQ(back.kinds, board.kinds);
    EXPECT_EQ(back.ends, board.ends);
    ASSERT_EQ(level.LinePositions().size(), 1u);
    EXPECT_EQ(level.LinePositions()[0].size(), solved.solutions[0][0].size());

    const TextPuzzle parsed = ParseLevelText("puzzle_1.txt", text);
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.puzzle.ends, board.ends);
    EXPECT_EQ(ParseLevelText("bad.txt", "id\n{broken").problem, "the text after the id is not a JSON object");
}

TEST(PuzzleTextTest, SolutionGridFillsEveryCellWithItsLine) {
    const auto puzzles = ParsePlainText("3 2\nA.A\nB.B\n");
    const auto solved = FirstSolutionByLinks(puzzles[0].puzzle);
    ASSERT_EQ(solved.count, 1);
    // Cells 1 and 4 are dots in the board and take their line's mark here; unlike the board text,
    // the solution has no size line.
    EXPECT_EQ(FormatPlainSolution(puzzles[0].puzzle, solved.solutions[0], puzzles[0].symbols), "AAA\nBBB\n");
    EXPECT_EQ(FormatPlainPuzzle(puzzles[0].puzzle, puzzles[0].symbols), "3 2\nA.A\nB.B\n");
}

}  // namespace puzzletest
