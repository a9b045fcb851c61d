/*
 * Drives ShowHint on small boards and checks which line it lays, what it does to the lines in its
 * way, and how it fares under undo and reset. Each test loads a level, puts lines down through
 * LoadWith or Draw, then compares cell paths, the move count and the save. The board writes to the
 * fixture's save, so a test that loads in a loop replaces the save before each load. Where several
 * lines could be picked, the random generator is seeded first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/BoardFixture.h"
#include "board/GridCell.h"
#include "host/services/Random.h"

namespace boardtest {
namespace {

using Hints = BoardTest;

// Three lines, one per row, each solved straight across.
const std::string kRows =
    LevelText({"...", "...", "..."}, {{0, 0, 0, 1, 0, 2}, {1, 0, 1, 1, 1, 2}, {2, 0, 2, 1, 2, 2}});

// Needs at least one hint on record, because back() on an empty vector is undefined.
int LastHint(const LevelSaveData& save) {
    return save.hintLineIndices.back();
}

TEST_F(Hints, PickAmongOpenLinesOrAnyLineWhenAllAreJoined) {
    std::set<int> picked;
    // Fixed seeds make the run repeatable, and 24 of them let both candidates turn up. The set
    // drops repeats.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        host::Random::Seed(seed);
        save = LevelSaveData{};
        LoadWith(kRows, {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 2}}, {{2, 0}, {2, 2}}});
        board->ShowHint();
        picked.insert(LastHint(save));
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2}));

    // Both lines joined, line 1 the short way: a hint on it takes the solution's way round.
    const std::string level =
        LevelText({"...", "...", "..."}, {{0, 0, 0, 1, 0, 2}, {1, 0, 2, 0, 2, 1, 2, 2, 1, 2}});
    picked.clear();
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        host::Random::Seed(seed);
        save = LevelSaveData{};
        LoadWith(level, {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}});
        board->ShowHint();
        picked.insert(LastHint(save));
        if (LastHint(save) == 1) {
            EXPECT_EQ(PathOf(1), (Path{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}}));
            // (1,1) was part of the short way, so the hint has to free it as well as lay the
            // longer path.
            EXPECT_FALSE(board->Grid()[1][1].lineCell);
        }
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1}));
}

TEST_F(Hints, AHintCutsThroughAJoinedLineKeepingItsLongerSide) {
    // Line 0 joined along row 1; line 1's solution crosses it at (1,2), in its first half.
    const std::string level =
        LevelText({"......", "......", "......"}, {{1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5}, {0, 2, 1, 2, 2, 2}});
    LoadWith(level, {{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, {{0, 2}, {2, 2}}});
    board->ShowHint();
    EXPECT_EQ(save.hintLineIndices, std::vector<int>{1});
    EXPECT_EQ(PathOf(1), (Path{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(Line(1).IsConnected());
    // The cut at (1,2) leaves two cells on the (1,0) side and three on the (1,5) side. The three
    // stay, so the path now starts at (1,5), and (1,0) is left as an unjoined end.
    EXPECT_EQ(PathOf(0), (Path{{1, 5}, {1, 4}, {1, 3}, {1, 0}}));
    EXPECT_TRUE(Line(0).EndCell1().isEndConnected);
    EXPECT_FALSE(Line(0).EndCell2().isEndConnected);
    EXPECT_TRUE(GridCell::IsShown(View(0, 2).hint));
    EXPECT_TRUE(GridCell::IsShown(View(2, 2).hint));
    EXPECT_FALSE(GridCell::IsShown(View(1, 0).hint));
    EXPECT_EQ(*save.placedLineSegments, board->GetPlacedLineSegmentCellPositions());
    // The hint changed two lines but counts as one move.
    EXPECT_EQ(Moves(), 1);
}

TEST_F(Hints, AHintIsAMoveAndCanCompleteTheBoard) {
    Load(kRows);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    Draw({{1, 0}, {1, 1}, {1, 2}});
    board->ShowHint();  // line 2, the only open one
    EXPECT_EQ(LastHint(save), 2);
    // The event carries the move count: two draws and the hint.
    EXPECT_EQ(completions, std::vector<int>{3});
    EXPECT_EQ(lines->text, "3/3");
    // The hint made line 2 the last changed line: redrawing it is no further move.
    Draw({{2, 0}, {2, 1}});
    EXPECT_EQ(Moves(), 3);
}

TEST_F(Hints, UndoOfAHintKeepsTheHintOnRecord) {
    Load(kRows);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    const auto before = save.placedLineSegments;
    host::Random::Seed(3);
    board->ShowHint();
    const int hinted = LastHint(save);
    EXPECT_EQ(Moves(), 2);
    undo->onClick.Invoke();
    EXPECT_EQ(save.placedLineSegments, before);
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(save.hintLineIndices, std::vector<int>{hinted});
    // In kRows line n lies on row n, so the hinted index also serves as the row.
    EXPECT_TRUE(GridCell::IsShown(View(hinted, 0).hint));
}

TEST_F(Hints, ResetLaysTheHintedLinesAgain) {
    Load(kRows);
    Draw({{0, 0}, {0, 1}});
    host::Random::Seed(5);
    board->ShowHint();
    board->ShowHint();
    const std::vector<int> hinted = save.hintLineIndices;
    ASSERT_EQ(hinted.size(), 2u);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    board->ResetBoard();
    for (int line = 0; line < 3; ++line) {
        bool wasHinted = std::find(hinted.begin(), hinted.end(), line) != hinted.end();
        EXPECT_EQ(Line(line).IsConnected(), wasHinted) << line;
        // Three cells are a full row; two are the bare end points of a line that reset has
        // emptied.
        EXPECT_EQ(Line(line).Count(), wasHinted ? 3 : 2) << line;
    }
    // One move remains for each of the two hints, and the two draws no longer count.
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(moves->text, "2");
    EXPECT_FALSE(undo->interactable);
    EXPECT_FALSE(level->undoPlacedLineSegments.has_value());
    EXPECT_EQ(*save.placedLineSegments, board->GetPlacedLineSegmentCellPositions());
}

TEST_F(Hints, TheSameLineHintedTwiceCountsTwiceAndResetSendsNoEvent) {
    Load(LevelText({"..."}, {{0, 0, 0, 1, 0, 2}}));
    board->ShowHint();
    board->ShowHint();
    EXPECT_EQ(save.hintLineIndices, (std::vector<int>{0, 0}));
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
    board->ResetBoard();
    EXPECT_TRUE(Line(0).IsConnected());
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(Hints, HintAndResetWaitForTheFingerToLift) {
    Load(kRows);
    Draw({{0, 0}, {0, 1}});
    Press(1, 0);
    Move(1, 1);
    board->ShowHint();
    board->ResetBoard();
    EXPECT_TRUE(save.hintLineIndices.empty());
    // Drawing to (0,1) had joined this line, so a reset that ran during the press would have
    // emptied it.
    EXPECT_EQ(PathOf(0), (Path{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(PathOf(1), (Path{{1, 0}, {1, 1}, {1, 2}}));
    Release(1, 1);
    EXPECT_EQ(Moves(), 2);
}

}  // namespace
}  // namespace boardtest
