#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/GridCell.h"

namespace boardtest {
namespace {

using Committing = BoardTest;

// Line 0 runs along row 1 from (1,0) to (1,7): E1 a b c d e f E2. Line 1's end points (0,2) and
// (0,5) sit above b and e, so line 1 can be drawn down across line 0.
const std::string kCross = LevelText(std::vector<std::string>(4, "........"),
                                     {{1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7}, {0, 2, 0, 5}});
const Path kConnected{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};
const Path kOpen{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 7}};

struct CutCase {
    const char* what;
    Path line0;
    std::vector<CellPos> drawn;  // line 1, from one of its end points
    std::vector<int> marked;     // interior indices of line 0 marked while the finger is down
    Path after;                  // line 0 after the release
    bool startConnected, endConnected;
};

TEST_F(Committing, CrossedLinesAreMarkedThenCutOnRelease) {
    const CutCase cases[] = {
        {"connected, crossed in its first half",
         kConnected,
         {{0, 2}, {1, 2}, {2, 2}},
         {1, 2},
         {{1, 7}, {1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 0}},
         true,
         false},
        {"connected, crossed in its second half",
         kConnected,
         {{0, 5}, {1, 5}, {2, 5}},
         {5, 6},
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 7}},
         true,
         false},
        {"unconnected, crossed",
         kOpen,
         {{0, 2}, {1, 2}, {2, 2}},
         {2, 3, 4},
         {{1, 0}, {1, 1}, {1, 7}},
         true,
         false},
        {"connected, two crossings nearer its start",
         kConnected,
         {{0, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 4}, {1, 4}, {0, 4}},
         {1, 2, 3, 4},
         {{1, 7}, {1, 6}, {1, 5}, {1, 0}},
         true,
         false},
        {"connected, two crossings nearer its end",
         kConnected,
         {{0, 5}, {0, 4}, {1, 4}, {2, 4}, {2, 5}, {2, 6}, {1, 6}, {0, 6}},
         {4, 5, 6},
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 7}},
         true,
         false},
    };
    for (const CutCase& c : cases) {
        save = LevelSaveData{};
        LoadWith(kCross, {c.line0, {{0, 2}, {0, 5}}});
        Press(c.drawn.front().row, c.drawn.front().col);
        for (size_t i = 1; i < c.drawn.size(); ++i) Move(c.drawn[i].row, c.drawn[i].col);
        std::vector<int> marked;
        for (int j = 1; j + 1 < Line(0).Count(); ++j)
            if (Line(0).lineSegments[static_cast<size_t>(j)]->isCut) marked.push_back(j);
        EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(PathOf(0), c.line0) << c.what << ": nothing goes before the release";
        Release(c.drawn.back().row, c.drawn.back().col);
        EXPECT_EQ(PathOf(0), c.after) << c.what;
        EXPECT_EQ(Line(0).EndCell1().isEndConnected, c.startConnected) << c.what;
        EXPECT_EQ(Line(0).EndCell2().isEndConnected, c.endConnected) << c.what;
        EXPECT_EQ((*save.placedLineSegments)[0], c.after) << c.what << ": stored with the drawn line";
        EXPECT_EQ(Moves(), 1) << c.what << ": the cut line is no move of its own";
    }
}

TEST_F(Committing, CutCellsGiveUpTheirCellButKeepTheirTint) {
    LoadWith(kCross, {kConnected, {{0, 2}, {0, 5}}});
    Press(0, 2);
    Move(1, 2);
    Move(2, 2);
    const auto& grid = board->Grid();
    EXPECT_FALSE(grid[1][1].lineCell) << "a cut cell is not drawn";
    EXPECT_EQ(grid[1][2].lineCell->lineIndex, 1) << "the drawn line shows where it crosses";
    EXPECT_TRUE(GridCell::IsShown(View(1, 1).placed));
    // Leaving the line again heals it.
    Move(1, 2);
    Move(0, 2);
    Release(0, 2);
    EXPECT_EQ(PathOf(0), kConnected);
    EXPECT_TRUE(Line(0).IsConnected());
    EXPECT_EQ(Moves(), 0);
}

// The 3 x 3 level with lines 0 (top and right edges) and 1 (centre round the left).
const std::string kThree =
    LevelText({"...", "...", "..."}, {{0, 0, 0, 1, 0, 2, 1, 2, 2, 2}, {1, 1, 1, 0, 2, 0, 2, 1}});

TEST_F(Committing, ConsecutiveChangesOfOneLineCountOnceAndUndoGoesBackOneStep) {
    Load(kThree);
    Draw({{0, 0}, {0, 1}});
    EXPECT_EQ(Moves(), 1);
    EXPECT_TRUE(undo->interactable);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(Moves(), 1);
    Draw({{1, 1}, {1, 0}});
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(moves->text, "2");

    undo->onClick.Invoke();
    EXPECT_EQ(PathOf(1), (Path{{1, 1}, {2, 1}}));
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {0, 1}, {0, 2}, {2, 2}}));
    EXPECT_EQ(Moves(), 1);
    EXPECT_FALSE(undo->interactable);
    EXPECT_FALSE(level->undoPlacedLineSegments.has_value());
    // Line 0 is the last changed line again.
    Draw({{0, 0}, {0, 1}});
    EXPECT_EQ(Moves(), 1);
}

TEST_F(Committing, AReleaseThatChangesNothingStoresNothing) {
    Load(kThree);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    Draw({{1, 1}, {1, 0}});
    const auto snapshot = level->undoPlacedLineSegments;
    const auto stored = save.placedLineSegments;
    Press(0, 2);  // the head of line 0: the path stays as it is
    Release(0, 2);
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(level->undoPlacedLineSegments, snapshot);
    EXPECT_EQ(save.placedLineSegments, stored);
    // Tapping an end point erases the path: a move, as line 0 was not the last changed.
    Press(0, 0);
    Release(0, 0);
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {2, 2}}));
    EXPECT_EQ(Moves(), 3);
}

TEST_F(Committing, UndoDuringADragIsIgnored) {
    Load(kThree);
    Draw({{0, 0}, {0, 1}});
    Press(0, 1);
    Move(0, 2);
    undo->onClick.Invoke();
    EXPECT_TRUE(undo->interactable);
    Release(0, 2);
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {0, 1}, {0, 2}, {2, 2}}));
}

TEST_F(Committing, CompletingTheBoardSendsTheEventOnceWithTheMoveCount) {
    Load(kThree);
    Draw({{1, 1}, {1, 0}, {2, 0}, {2, 1}});
    EXPECT_TRUE(completions.empty());
    // Released with the head next to its own end point: joined on release, and the board is full.
    Draw({{0, 0}, {0, 1}, {0, 2}, {1, 2}});
    EXPECT_TRUE(Line(0).IsConnected());
    EXPECT_EQ(completions, std::vector<int>{2});
    EXPECT_EQ(lines->text, "2/2");
    EXPECT_EQ(fill->text, "100%");
}

TEST_F(Committing, NoEventWhileACellIsEmptyOrALineIsOpen) {
    // Both lines joined with one cell left empty.
    Load(LevelText({"....."}, {{0, 0, 0, 1}, {0, 3, 0, 4}}));
    Draw({{0, 0}, {0, 1}});
    Draw({{0, 3}, {0, 4}});
    EXPECT_EQ(lines->text, "2/2");
    EXPECT_TRUE(completions.empty());
    // Every cell covered, one line open, until it is joined too.
    save = LevelSaveData{};
    Load(LevelText({"...."}, {{0, 0, 0, 1}, {0, 2, 0, 3}}));
    Draw({{0, 0}, {0, 1}});
    EXPECT_TRUE(completions.empty());
    Draw({{0, 2}, {0, 3}});
    // Joining neighbouring end points changes no stored position, so it counts no move.
    EXPECT_EQ(completions, std::vector<int>{0});
}

struct EarlyEvents : BoardTest {
    EarlyEvents() : BoardTest(false) {}
};

TEST_F(EarlyEvents, ACompletionBeforeTheFirstFrameIsDeliveredOnIt) {
    Load(kThree);
    Draw({{1, 1}, {1, 0}, {2, 0}, {2, 1}});
    Draw({{0, 0}, {0, 1}, {0, 2}, {1, 2}});
    EXPECT_TRUE(completions.empty());
    scene.Tick(1 / 60.0f);
    EXPECT_EQ(completions, std::vector<int>{2});
    scene.Tick(1 / 60.0f);
    EXPECT_EQ(completions, std::vector<int>{2});
}

}  // namespace
}  // namespace boardtest
