/*
 * Checks how LevelData turns the text of a level file, an id line followed by a JSON object, into
 * an id, a grid and line positions. Reading is lenient: the getters return something even for odd
 * or missing values, while IsUsable is the strict check that logs an error when the level cannot
 * be used. Small helpers build texts in memory, and one test writes a real file to observe when
 * the text is read. Tables of cases drive the odd and the unusable inputs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/Files.h"
#include "levels/LevelData.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace levelstest {

using Larkspur::Tanglewire::CellPos;
using Larkspur::Tanglewire::LevelData;
using Lines = std::vector<std::vector<CellPos>>;

const char* const kExampleJson =
    R"({"rows":3,"cols":3,"cells":[[0,0,0],[0,0,0],[0,0,0]],"line_coords":[[0,0,0,1,0,2,1,2,2,2],[1,1,1,0,2,0,2,1]]})";

LevelData Level(const std::string& text, std::int32_t index = 0) {
    return LevelData(host::TextAsset::FromText("fixture", text), "pack_a", index);
}

// An open grid of the given size with one line along the top row's first two cells.
std::string OpenLevel(int cols, int rows) {
    // The row is kept without its closing bracket, which the next loop adds to each copy, so 3
    // columns give [0,0,0]. The fixed line uses columns 0 and 1, so a usable level needs at least
    // 2 columns and 1 row.
    std::string row = "[0";
    for (int c = 1; c < cols; ++c) row += ",0";
    std::string cells;
    for (int r = 0; r < rows; ++r) cells += (r > 0 ? "," : "") + row + "]";
    return "open\n{\"rows\":" + std::to_string(rows) + ",\"cols\":" + std::to_string(cols) + ",\"cells\":[" +
           cells + "],\"line_coords\":[[0,0,0,1]]}";
}

TEST(LevelDataTest, ReadsTheExampleLevel) {
    LevelData level = Level(std::string("ex-1\n") + kExampleJson, 4);
    EXPECT_EQ(level.Id(), "ex-1");
    EXPECT_EQ(level.PackId(), "pack_a");
    EXPECT_EQ(level.LevelIndex(), 4);
    EXPECT_EQ(level.GridRows(), 3);
    EXPECT_EQ(level.GridCols(), 3);
    EXPECT_EQ(level.GridCells(), (std::vector<std::vector<std::int32_t>>(3, {0, 0, 0})));
    // Each flat coordinate array is read in pairs, row first: 1,1,1,0,2,0,2,1 becomes (1,1),
    // (1,0), (2,0), (2,1).
    EXPECT_EQ(level.LinePositions(),
              (Lines{{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, {{1, 1}, {1, 0}, {2, 0}, {2, 1}}}));
    EXPECT_FALSE(level.undoPlacedLineSegments.has_value());
    EXPECT_EQ(level.undoNumMoves, 0);
    EXPECT_EQ(level.undoLastChangedLineIndex, 0);
    // Capturing starts here so that the last check covers both IsUsable calls: a good level logs
    // nothing, and a board of exactly MaxGridSide on both sides still counts as good.
    testsupport::LogCapture log;
    EXPECT_TRUE(level.IsUsable());
    EXPECT_TRUE(Level(OpenLevel(LevelData::MaxGridSide, LevelData::MaxGridSide)).IsUsable());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LevelDataTest, OddAndMissingValues) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> id;
        std::int32_t rows;
        Lines lines;
    };
    // The id is what stands before the first line feed and the JSON is what follows it, so a text
    // without a line feed gives neither. A fraction in rows is dropped (2.9 reads as 2), and a
    // last row number without a partner gets column 0.
    const Case cases[] = {
        {"CR LF line ends keep the carriage return in the id",
         std::string("crlf\r\n") + kExampleJson + "\r\n",
         "crlf\r",
         3,
         {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, {{1, 1}, {1, 0}, {2, 0}, {2, 1}}}},
        {"a leading line feed: no id, grid still read",
         std::string("\n") + kExampleJson,
         std::nullopt,
         3,
         {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, {{1, 1}, {1, 0}, {2, 0}, {2, 1}}}},
        {"an odd line array ends with column 0",
         "odd\n{\"rows\":5,\"line_coords\":[[3,4,3,5,3]]}",
         "odd",
         5,
         {{{3, 4}, {3, 5}, {3, 0}}}},
        {"no line_coords: zero lines", "none\n{\"rows\":2.9,\"cols\":2}", "none", 2, {}},
        {"no line feed: nothing read", "just an id", std::nullopt, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level = Level(c.text);
        EXPECT_EQ(level.Id(), c.id);
        EXPECT_EQ(level.GridRows(), c.rows);
        EXPECT_EQ(level.LinePositions(), c.lines);
    }
}

TEST(LevelDataTest, ReadsItsFileOnceAndOnlyWhenFirstNeeded) {
    auto path = testsupport::ScratchDir("level-data") / "lazy.txt";
    // A file left over from an earlier run would let a read in the constructor succeed, and the
    // test could no longer tell early reading from late.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path.parent_path());
    LevelData level(host::TextAsset::FromFile(path.string()), "pack_a", 0);  // the file does not exist yet

    ASSERT_TRUE(host::Files::WriteAll(path.string(), std::string("first\n") + kExampleJson));
    EXPECT_EQ(level.GridRows(), 3);
    // The new text differs in id, rows and line count, so a second read by a getter below would
    // show, for example as 9 rows in place of 3 or 0 lines in place of 2.
    ASSERT_TRUE(host::Files::WriteAll(path.string(), "second\n{\"rows\":9,\"line_coords\":[]}"));
    EXPECT_EQ(level.LinePositions().size(), 2u);
    EXPECT_EQ(level.Id(), "first") << "the id comes from the text read for the grid";
    EXPECT_EQ(level.GridRows(), 3);
    std::filesystem::remove(path);
}

TEST(LevelDataTest, UnusableFilesAreReportedOnceByName) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"no line feed", R"(id {"rows":1})"},
        {"broken JSON", "id\n{\"rows\":3,"},
        {"not an object", "id\n[1,2]"},
        {"cells not an array", "id\n{\"rows\":1,\"cols\":2,\"cells\":5,\"line_coords\":[[0,0,0,1]]}"},
        {"line_coords not an array", "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":{}}"},
        {"empty grid", "id\n{\"rows\":0,\"cols\":0,\"cells\":[],\"line_coords\":[]}"},
        {"too few rows of cells",
         "id\n{\"rows\":2,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0,0,1]]}"},
        {"a short row of cells",
         "id\n{\"rows\":2,\"cols\":2,\"cells\":[[0,0],[0]],\"line_coords\":[[0,0,0,1]]}"},
        {"a long row of cells",
         "id\n{\"rows\":2,\"cols\":2,\"cells\":[[0,0],[0,0,1]],\"line_coords\":[[0,0,0,1]]}"},
        {"a line of one position", "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0]]}"},
        {"a position off the grid",
         "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0,0,1,0,2]]}"},
        {"a negative position", "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0,-1,0]]}"},
        {"an end point on a block",
         "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,1]],\"line_coords\":[[0,0,0,1]]}"},
        {"an end point on a blank",
         "id\n{\"rows\":1,\"cols\":2,\"cells\":[[2,0]],\"line_coords\":[[0,0,0,1]]}"},
        {"a line ending where it starts",
         "id\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0,0,1,0,0]]}"},
        {"wider than the largest board", OpenLevel(LevelData::MaxGridSide + 1, 2)},
        {"taller than the largest board", OpenLevel(2, LevelData::MaxGridSide + 1)},
        {"two lines sharing an end point",
         "id\n{\"rows\":1,\"cols\":3,\"cells\":[[0,0,0]],\"line_coords\":[[0,0,0,1],[0,1,0,2]]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level(host::TextAsset::FromText("007", c.text), "pack_b", 6);
        testsupport::LogCapture log;
        EXPECT_FALSE(level.IsUsable());
        // The second call must give the same answer without logging again, which is why one
        // message is expected after two calls.
        EXPECT_FALSE(level.IsUsable());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Error);
        // With position 0, rfind can match only at the start, so this is a prefix check. Index 6
        // is reported as level 7, counted from 1, with the asset name in brackets; the reason
        // after the colon is not pinned.
        EXPECT_EQ(log.Lines()[0].text.rfind("[LevelData] Level 7 of pack pack_b (007) cannot be used: ", 0),
                  0u)
            << log.Lines()[0].text;
    }
}

}  // namespace levelstest
