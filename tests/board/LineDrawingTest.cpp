/*
 * Feeds presses, moves and releases to the board and checks the path each line ends up with, along
 * with the draw state, the cursor image and the placement sound. A press chooses a line or
 * disables itself, moves then walk the head of that line from cell to cell, and the release
 * returns the state to None. State is therefore checked between press and release, and each
 * gesture is closed before the next one starts. Several tests share kWalk, whose block and end
 * points supply the obstacles.
 */
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/GridCell.h"
#include "framework/sound/SoundManager.h"
#include "host/ui/Image.h"

namespace boardtest {
namespace {

using Drawing = BoardTest;
using State = GameGrid::DrawState;

// A block at (0,2); line 0 from (2,2) to (0,4), line 1 from (0,0) to (4,0), line 2 on two
// neighbouring cells (4,1) and (4,2).
const std::string kWalk =
    LevelText({"..#..", ".....", ".....", ".....", "....."}, {{2, 2, 0, 4}, {0, 0, 4, 0}, {4, 1, 4, 2}});

// One gesture and its expected result. The list of moves must not be empty, because the finger is
// lifted at its last cell.
struct WalkCase {
    const char* what;
    CellPos press;
    std::vector<CellPos> moves;
    int line;
    Path path;  // the line after the moves, both ends included
    bool connected;
};

// The head first closes the larger of the row and column gaps, and a tie goes to the column. From
// (2,2) to (4,3) the gaps are 2 and 1, so it steps to (3,2). They are then 1 and 1, so it goes to
// (3,3) and last to (4,3).
TEST_F(Drawing, HeadWalksCellByCellRoundBlocksAndEndPoints) {
    const WalkCase cases[] = {
        {"diagonal jump, rows first when farther",
         {2, 2},
         {{4, 3}},
         0,
         {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {0, 4}},
         false},
        {"stops before a block", {0, 0}, {{0, 3}}, 1, {{0, 0}, {0, 1}, {4, 0}}, false},
        {"stops next to another end point",
         {2, 2},
         {{4, 0}},
         0,
         {{2, 2}, {2, 1}, {3, 1}, {3, 0}, {0, 4}},
         false},
        {"joins its own end point by adjacency",
         {2, 2},
         {{0, 4}},
         0,
         {{2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}},
         true},
        {"neighbouring end points join at once", {4, 1}, {{4, 2}}, 2, {{4, 1}, {4, 2}}, true},
        {"backing up cuts the path back",
         {2, 2},
         {{2, 3}, {2, 4}, {3, 4}, {2, 3}},
         0,
         {{2, 2}, {2, 3}, {0, 4}},
         false},
        {"back onto the start removes the path",
         {2, 2},
         {{3, 2}, {3, 3}, {2, 2}},
         0,
         {{2, 2}, {0, 4}},
         false},
        {"pressing the far end starts from it", {0, 4}, {{1, 4}}, 0, {{0, 4}, {1, 4}, {2, 2}}, false},
    };
    for (const WalkCase& c : cases) {
        // A fresh save keeps a case from starting with the lines that the case before left behind.
        save = LevelSaveData{};
        Load(kWalk);
        Press(c.press.row, c.press.col);
        for (const CellPos& m : c.moves) Move(m.row, m.col);
        // The state stays Active until the finger lifts, even when the head was stopped or the
        // line has joined.
        EXPECT_EQ(board->GetDrawState(), State::Active) << c.what;
        EXPECT_EQ(board->ActiveLineIndex(), c.line) << c.what;
        EXPECT_EQ(PathOf(c.line), c.path) << c.what;
        EXPECT_EQ(Line(c.line).IsConnected(), c.connected) << c.what;
        Release(c.moves.back().row, c.moves.back().col);
        EXPECT_EQ(board->GetDrawState(), State::None) << c.what;
    }
}

// The pressed cell belongs to the part that is kept. Pressing (0,2) in this six-cell line leaves
// three cells towards (0,0) and four towards (0,5), so the four stay. At (0,3) the numbers are the
// other way round.
TEST_F(Drawing, PressingInsideAConnectedLineKeepsItsLongerSide) {
    const std::string level = LevelText({"......"}, {{0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5}});
    const Path whole{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    LoadWith(level, {whole});
    Press(0, 2);  // b, in the first half: the line turns round and goes on from b
    EXPECT_EQ(PathOf(0), (Path{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 0}}));
    Release(0, 2);

    LoadWith(level, {whole});
    Press(0, 3);  // c, in the second half
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 5}}));
    EXPECT_FALSE(Line(0).EndCell2().isEndConnected);
    Release(0, 3);
}

TEST_F(Drawing, PressOnAnEmptyCellDisablesThePress) {
    LoadWith(kWalk, {{{2, 2}, {2, 3}, {0, 4}}, {{0, 0}, {4, 0}}, {{4, 1}, {4, 2}}});
    Press(1, 1);
    EXPECT_EQ(board->GetDrawState(), State::Disabled);
    Move(2, 2);
    Move(2, 3);
    Move(3, 3);
    EXPECT_EQ(PathOf(0), (Path{{2, 2}, {2, 3}, {0, 4}}));
    Release(3, 3);
    EXPECT_FALSE(board->IsPointerActive());
    EXPECT_EQ(board->GetDrawState(), State::None);
    EXPECT_EQ(Moves(), 0);
}

TEST_F(Drawing, CursorFollowsTheFingerInTheLineColourAtHalfAlpha) {
    Load(kWalk);
    host::Image* cursor = board->cursorImage;
    Press(2, 2);
    ASSERT_TRUE(cursor->GetNode().ActiveSelf());
    // The line's own colour is opaque on the cells; here just its alpha is replaced.
    EXPECT_EQ(cursor->color, board->GetLineColor(0).WithAlpha(0.5f));
    Move(3, 3);
    host::Vec2 at = cursor->Transform().Position(), want = At(3, 3);
    EXPECT_NEAR(at.x, want.x, 0.01);
    EXPECT_NEAR(at.y, want.y, 0.01);
    Release(3, 3);
    EXPECT_FALSE(cursor->GetNode().ActiveSelf());
}

TEST_F(Drawing, PressOutsideTheCellsStartsAtTheFirstCellEntered) {
    // Three rows in a square container leave room above the cells.
    Load(LevelText({".....", ".....", "....."}, {{0, 0, 2, 4}}));
    // One cell size above the top row the point hits no cell. The state stays None instead of
    // Disabled, which is why the later move into (0,0) can still start a line.
    host::Vec2 above = At(0, 0) + host::Vec2{0, board->CurrentCellSize()};
    router.Press(0, above);
    EXPECT_EQ(board->GetDrawState(), State::None);
    Move(0, 0);
    Move(0, 1);
    EXPECT_EQ(board->GetDrawState(), State::Active);
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {0, 1}, {2, 4}}));
    EXPECT_FALSE(board->cursorImage->GetNode().ActiveSelf());
    Release(0, 1);
}

TEST_F(Drawing, OnlyTheFirstFingerDraws) {
    Load(kWalk);
    Press(2, 2, 0);
    Move(2, 3, 0);
    Press(0, 0, 1);
    Move(1, 0, 1);
    Release(1, 0, 1);
    EXPECT_TRUE(board->IsPointerActive());
    EXPECT_TRUE(board->cursorImage->GetNode().ActiveSelf());
    EXPECT_EQ(PathOf(1), (Path{{0, 0}, {4, 0}}));
    Move(2, 4, 0);
    EXPECT_EQ(PathOf(0), (Path{{2, 2}, {2, 3}, {2, 4}, {0, 4}}));
    Release(2, 4, 0);
    EXPECT_FALSE(board->IsPointerActive());
}

TEST_F(Drawing, EvenATinyMoveOverACellEdgeIsFollowed) {
    Load(kWalk);
    const float half = board->CurrentCellSize() * 0.5f;
    // The press lands three pixels short of the edge between (2,2) and (2,3), so a drag threshold
    // above six pixels would lose this step.
    router.Press(0, At(2, 2) + host::Vec2{half - 3, 0});
    router.Move(0, At(2, 2) + host::Vec2{half + 3, 0});  // six pixels, into (2,3)
    EXPECT_EQ(PathOf(0), (Path{{2, 2}, {2, 3}, {0, 4}}));
    Release(2, 3);
}

TEST_F(Drawing, PlacementSoundPlaysOncePerEventThatChangesTheLine) {
    // With an empty table every play reports its id, which counts the plays.
    host::Node* node = scene.CreateNode("sound_manager", nullptr, false);
    // The node is created inactive, so the asset field is set before activation can start the
    // component.
    node->AddComponent<Larkspur::SoundManager>()->soundTableAsset = "";
    node->SetActive(true);
    const std::string played = "[SoundManager] There is no Sound Info with the given id: tile-placed";
    LoadWith(kWalk, {{{2, 2}, {2, 3}, {2, 4}, {0, 4}}, {{0, 0}, {4, 0}}, {{4, 1}, {4, 2}}});
    // Drops anything logged while loading, so the counts below begin at zero.
    log.Clear();
    Press(2, 2);  // restarts line 0 from this end: its path goes
    EXPECT_EQ(log.Count(played), 1u);
    Move(4, 3);  // three cells in one event
    EXPECT_EQ(log.Count(played), 2u);
    Move(4, 3);
    router.Move(0, At(4, 3) + host::Vec2{5, 5});  // still the same cell
    EXPECT_EQ(log.Count(played), 2u);
    Release(4, 3);
    Press(1, 1);  // an empty cell
    Move(2, 2);
    Release(2, 2);
    EXPECT_EQ(log.Count(played), 2u);
}

}  // namespace
}  // namespace boardtest
