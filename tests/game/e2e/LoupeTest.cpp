// The loupe through the binary: on a 15 x 15 board of a 720 x 1280 phone it shows while a line is
// drawn and goes on release; a board of big cells never shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// Level files hold an id on their first line and JSON after it, which FirstLine relies on.
const std::string kFifteen = std::string(TW_ASSETS_DIR) + "/levels/full_span/009.txt";
const std::string kFourByFour = std::string(TW_SOURCE_DIR) + "/tests/game/levelplay/fixtures/gap.txt";
// The leading space matters, because this is appended straight after the level's path. 320 dpi
// makes two pixels a point, the ratio the sizes below are worked out with.
const std::string kPhone = " --display 720x1280 --dpi 320";

// Gives the first solution line as a flat list x0, y0, x1, y1 and so on. A missing file or broken
// JSON gives an empty list, so the callers' size check fails instead of the parse throwing.
std::vector<int> FirstLine(const std::string& file) {
    std::ifstream in(file);
    std::string id, body;
    std::getline(in, id);
    // With a NUL as the delimiter, getline takes all the remaining lines at once.
    std::getline(in, body, '\0');
    const json level = json::parse(body, nullptr, false);
    if (level.is_discarded()) return {};
    return level["line_coords"][0].get<std::vector<int>>();
}

// Cell i sits at elements 2i and 2i + 1, so cell 1 reads elements 2 and 3. Nothing checks the
// range here.
std::string Cell(const char* command, const std::vector<int>& path, size_t i) {
    return std::string(command) + " " + std::to_string(path[2 * i]) + " " + std::to_string(path[2 * i + 1]) +
           "\n";
}

// Press on the line's first end, step along its solution, release: a dump after each.
std::string DrawWithDumps(const std::vector<int>& path) {
    std::string script = "frames 2\n" + Cell("press-cell", path, 0) + "dump\n";
    for (size_t i = 1; i < 3; ++i) script += Cell("move-cell", path, i) + "dump\n";
    return script + Cell("release-cell", path, 2) + "dump\nquit\n";
}

TEST(Loupe, ShowsAboveTheFingerWhileDrawingSmallCellsAndGoesOnRelease) {
    const std::vector<int> path = FirstLine(kFifteen);
    // Six numbers are the three cells that DrawWithDumps reads unchecked.
    ASSERT_GE(path.size(), 6u);
    GameSession session;
    auto run = session.Run(DrawWithDumps(path), "--level " + kFifteen + kPhone);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u);
    // The size goes to display pixels by 720/1080, then to points by the 2 pixels each: 72 would
    // be 48 pixels, or 24 points.
    EXPECT_LT(Field(run.dumps[0], "/board/cell_size").get<double>() * 720 / 1080 / 2, 32)
        << "cells under 32 pt";
    // Dumps 0 to 2 have the finger down, and dump 3 follows the release.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const json loupe = Field(run.dumps[i], "/board/loupe");
        EXPECT_EQ(loupe["visible"], true);
        EXPECT_EQ(loupe["scale"], 2);
        EXPECT_EQ(loupe["side"], 240) << "120 pt at 2 pixels a point";
        // The check takes y as the loupe's centre, so half its side of 240 is added each way.
        const double y = loupe["y"].get<double>();
        EXPECT_GE(y - 120, 0) << "inside the display";
        EXPECT_LE(y + 120, 1280);
    }
    EXPECT_EQ(Field(run.dumps[2], "/board/draw_state"), "Active");
    const json gone = Field(run.dumps[3], "/board/loupe");
    EXPECT_EQ(gone["visible"], false);
    EXPECT_EQ(gone["x"], nullptr);
    EXPECT_EQ(Field(run.dumps[3], "/board/moves"), 1) << "the drawing itself is as without the loupe";
}

TEST(Loupe, NeverShowsOnBigCells) {
    const std::vector<int> path = FirstLine(kFourByFour);
    ASSERT_GE(path.size(), 6u);
    GameSession session;
    auto run = session.Run(DrawWithDumps(path), "--level " + kFourByFour + kPhone);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u);
    for (const json& dump : run.dumps) EXPECT_EQ(Field(dump, "/board/loupe/visible"), false);
    // Without this, a press that never began a line would pass the check above too.
    EXPECT_EQ(Field(run.dumps[1], "/board/draw_state"), "Active");
}

}  // namespace
