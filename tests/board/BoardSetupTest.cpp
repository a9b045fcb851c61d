/*
 * Loads levels given as text, with or without a saved board, and checks what setup leaves in the
 * cell views, the counters, the save data and the log. The save is both input and output: setup
 * reads the stored paths and hints from it and writes the paths it settled on back into it. The
 * undo snapshot is kept on the level object instead, so it outlasts a second setup of the same
 * level.
 */
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/GridCell.h"
#include "framework/pools/PoolObject.h"
#include "host/ui/Graphic.h"

namespace boardtest {
namespace {

// Two lines on 3 x 3: line 0 along the top and right edges, line 1 from the centre round the left.
const std::string kThree =
    LevelText({"...", "...", "..."}, {{0, 0, 0, 1, 0, 2, 1, 2, 2, 2}, {1, 1, 1, 0, 2, 0, 2, 1}});

using LevelSetup = BoardTest;

// The tighter direction sets the cell size: 9 rows in 800 give 88.889, while 6 columns in 600
// would allow 100. Positions count from the centre, so column 0 lies 2.5 cells to the left
// (-222.222) and row 0 lies 4 cells up (355.556).
TEST_F(LevelSetup, LaysTheBoardOutCentredInItsContainer) {
    board->GetNode().Transform().sizeDelta = {600, 800};
    Load(LevelText(std::vector<std::string>(9, "......"), {{0, 0, 0, 1}}));
    EXPECT_NEAR(board->CurrentCellSize(), 88.889f, 1e-3);
    const host::RectTransform& first = View(0, 0).RectT();
    EXPECT_NEAR(first.anchoredPosition.x, -222.222f, 1e-3);
    EXPECT_NEAR(first.anchoredPosition.y, 355.556f, 1e-3);
    EXPECT_NEAR(first.localScale.x, 0.88889f, 1e-4);
    const host::RectTransform& last = View(8, 5).RectT();
    EXPECT_NEAR(last.anchoredPosition.x, 222.222f, 1e-3);
    EXPECT_NEAR(last.anchoredPosition.y, -355.556f, 1e-3);
}

TEST_F(LevelSetup, FirstSetupStoresTheBareEndPointsAndShowsTheCounters) {
    Load(kThree);
    ASSERT_TRUE(save.placedLineSegments.has_value());
    EXPECT_EQ(*save.placedLineSegments, (std::vector<Path>{{{0, 0}, {2, 2}}, {{1, 1}, {2, 1}}}));
    // Nine cells less the four end points; the fill percentage is measured against this number.
    EXPECT_EQ(board->TotalBlankCells(), 5);
    EXPECT_EQ(moves->text, "0");
    EXPECT_EQ(lines->text, "0/2");
    EXPECT_EQ(fill->text, "0%");
    EXPECT_FALSE(undo->interactable);
}

TEST_F(LevelSetup, RestoresSavedLinesWithTheirEndsAndConnections) {
    // Line 0 starts from its second end point and is joined; line 1 stops short of its far end.
    LoadWith(kThree, {{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}, {{1, 1}, {1, 0}, {2, 1}}});
    EXPECT_EQ(Line(0).EndCell1().cellPos, CellPos(2, 2));
    EXPECT_TRUE(Line(0).IsConnected());
    EXPECT_TRUE(Line(1).EndCell1().isEndConnected);
    EXPECT_FALSE(Line(1).EndCell2().isEndConnected);
    EXPECT_TRUE(GridCell::IsShown(View(2, 2).endTop));
    EXPECT_EQ(lines->text, "1/2");
    EXPECT_EQ(fill->text, "80%");
}

// Neighbouring end points are stored the same way whether the line was joined or not touched yet,
// so a restored path of just two ends is taken as open.
TEST_F(LevelSetup, RestoredLineWithoutInteriorIsNeverConnected) {
    LoadWith(LevelText({"..."}, {{0, 0, 0, 1}}), {{{0, 0}, {0, 1}}});
    EXPECT_FALSE(Line(0).EndCell1().isEndConnected);
    EXPECT_FALSE(Line(0).EndCell2().isEndConnected);
}

TEST_F(LevelSetup, HintMarksFollowTheSavedHintsAndUndoFollowsTheSnapshot) {
    save.hintLineIndices = {1};
    Load(kThree);
    EXPECT_FALSE(GridCell::IsShown(View(0, 0).hint));
    // A hint is saved as a line index, and both ends of that line carry the mark.
    EXPECT_TRUE(GridCell::IsShown(View(1, 1).hint));
    EXPECT_TRUE(GridCell::IsShown(View(2, 1).hint));
    EXPECT_FALSE(undo->interactable);

    // A snapshot left from an earlier visit in this run makes undo possible again.
    level->undoPlacedLineSegments = *save.placedLineSegments;
    // The same level and save are set up again, so the snapshot alone accounts for the button
    // coming on.
    board->SetupLevel(level.get(), &save);
    EXPECT_TRUE(undo->interactable);
}

// The space in the level text is a blank at (0,1) and the # a block at (0,2). An edge towards a
// blank or the outside of the grid gets a border, an edge between two cells a thin line.
TEST_F(LevelSetup, OutlineFollowsBlankNeighboursButNotBlocks) {
    Load(LevelText({". #", "...", "..."}, {{1, 0, 2, 0}}));
    GridCell& topLeft = View(0, 0);
    EXPECT_TRUE(GridCell::IsShown(topLeft.rightBorder));  // blank to the right
    EXPECT_FALSE(GridCell::IsShown(topLeft.rightLine));
    GridCell& middle = View(1, 1);
    EXPECT_TRUE(GridCell::IsShown(middle.topBorder));  // blank above
    EXPECT_TRUE(GridCell::IsShown(middle.rightLine));  // no blank to the right
    GridCell& block = View(0, 2);
    EXPECT_TRUE(GridCell::IsShown(block.block));
    EXPECT_TRUE(GridCell::IsShown(block.leftBorder));
    EXPECT_TRUE(GridCell::IsShown(block.topRightCorner));
    EXPECT_TRUE(GridCell::IsShown(View(1, 2).topLine));  // a block above is still a cell
    EXPECT_FALSE(GridCell::IsShown(View(0, 1).background));
}

// Nine views exist before this test loads anything. Twelve cells make the pool grow by three, and
// the 2 x 2 level then uses four and hands the rest back without destroying them.
TEST_F(LevelSetup, ReusesPooledCellViewsAcrossLevels) {
    EXPECT_EQ(board->GridCellPool().PoolObjects().size(), 9u);
    Load(LevelText({"....", "....", "...."}, {{0, 0, 0, 1}}));
    EXPECT_EQ(board->GridCellPool().PoolObjects().size(), 12u);
    Load(LevelText({"..", ".."}, {{0, 0, 0, 1}}));
    int inUse = 0;
    for (auto* object : board->GridCellPool().PoolObjects()) inUse += object->isInPool ? 0 : 1;
    EXPECT_EQ(board->GridCellPool().PoolObjects().size(), 12u);
    EXPECT_EQ(inUse, 4);
}

struct MismatchCase {
    const char* what;
    std::vector<Path> board;
    std::vector<int> hints;
};

// One bad entry drops the whole save, not just the line it belongs to. In the last case the paths
// are valid and only hint index 2 is out of range, as the lines are 0 and 1, yet the move count
// goes too.
TEST_F(LevelSetup, SavedBoardThatDoesNotMatchItsLevelIsDroppedWithAWarning) {
    const MismatchCase cases[] = {
        {"too few lines", {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}}, {}},
        {"wrong end point", {{{0, 0}, {0, 1}}, {{1, 1}, {2, 1}}}, {}},
        {"no end point", {{}, {{1, 1}, {2, 1}}}, {}},
        {"off the grid", {{{0, 0}, {-1, 0}, {-1, 1}, {2, 2}}, {{1, 1}, {2, 1}}}, {}},
        {"claimed twice", {{{0, 0}, {1, 0}, {1, 1}, {2, 2}}, {{1, 1}, {2, 1}}}, {}},
        {"hint of no line", {{{0, 0}, {2, 2}}, {{1, 1}, {2, 1}}}, {2}},
    };
    for (const MismatchCase& c : cases) {
        // Without this the warning of an earlier case would satisfy the check for a later one.
        log.Clear();
        save = LevelSaveData{};
        save.placedLineSegments = c.board;
        save.hintLineIndices = c.hints;
        // Any count but zero will do, so that the "0" on the label shows it was thrown away.
        save.numMoves = 4;
        Load(kThree);
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                                 "[GameGrid] The saved board of level " + level->DisplayName() +
                                     " does not match the level; the level starts empty"))
            << c.what;
        EXPECT_EQ(*save.placedLineSegments, (std::vector<Path>{{{0, 0}, {2, 2}}, {{1, 1}, {2, 1}}}))
            << c.what;
        EXPECT_TRUE(save.hintLineIndices.empty()) << c.what;
        EXPECT_EQ(moves->text, "0") << c.what;
        EXPECT_EQ(board->PlacedLines().size(), 2u) << c.what;
    }
}

// The refusal has to come before anything is changed: the earlier level stays current and the save
// passed along with the broken one gets no paths written into it.
TEST_F(LevelSetup, RefusesAnUnusableLevelAndKeepsTheBoard) {
    Load(kThree);
    auto broken = std::make_unique<LevelData>(host::TextAsset::FromText("broken", "no line feed"), "pack", 1);
    LevelSaveData other;
    board->SetupLevel(broken.get(), &other);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "[GameGrid] Level " + broken->DisplayName() + " cannot be set up on the board"));
    EXPECT_EQ(board->CurrentLevelData(), level.get());
    EXPECT_FALSE(other.placedLineSegments.has_value());
}

}  // namespace
}  // namespace boardtest
