// The "game" record: its exact bytes, reading it back, and damaged files.
#include <gtest/gtest.h>

#include "host/services/Random.h"
#include "progress/ProgressFixture.h"

namespace progresstest {
namespace {

using Path = std::vector<CellPos>;

// Feeds hand-written records in through the save file, then checks what GameManager holds, would
// write back and warned about.
class ProgressRecordTest : public ProgressTest {
protected:
    // The record goes in as raw JSON, so a test can also supply a value of the wrong shape, such
    // as an array. It has to be on disk before Build, which reads it.
    void WriteGameRecord(const std::string& record) const { WriteSaveFile("{\"game\":" + record + "}"); }
    std::vector<std::string> Warnings() const { return log.Texts(host::LogLevel::Warning); }
};

TEST_F(ProgressRecordTest, ANewPlayersFirstStarIsWrittenExactly) {
    Build();
    Start(0, 0);
    // Four lines drawn in four moves earn the star, so level index 0 is stored as 0_1 and
    // star_amount becomes 1. The finished level leaves no entry in level_save_datas.
    for (int row = 0; row < 4; ++row) DrawRow(row);
    scene->ApplicationPause(true);
    EXPECT_EQ(
        SaveFileText(),
        R"({"game":{"num_stars_earned":[],"last_completed":[{"pack_id":"p1","last_completed_level":0}],)"
        R"("level_statuses":[{"pack_id":"p1","level_statuses":"0_1"}],"level_save_datas":[],"star_amount":1,)"
        R"("hint_amount":5,"num_levels_till_ad":-1}})");
}

TEST_F(ProgressRecordTest, StatusesArePairsInCompletionOrderAndBoardsListTheirLines) {
    Build();
    // A level has four lines, so 4 moves earn the star and 5 do not. The pairs 0_1, 1_0 and 2_1
    // are joined into one string, and star_amount ends at 2.
    const int moves[] = {4, 5, 4};
    for (int i = 0; i < 3; ++i) {
        Start(0, i);
        Complete(moves[i]);
    }
    Start(0, 3);
    // Segments are flat row and column pairs. The drawn row lists its three cells, while the
    // untouched lines hold just their two end points. The board is stored under the id p1_4
    // although its index is 3.
    DrawRow(0);
    EXPECT_EQ(
        RecordJson(),
        R"({"num_stars_earned":[],"last_completed":[{"pack_id":"p1","last_completed_level":2}],)"
        R"("level_statuses":[{"pack_id":"p1","level_statuses":"0_1_1_0_2_1"}],)"
        R"("level_save_datas":[{"placed_line_segments":[[0,0,0,1,0,2],[1,0,1,2],[2,0,2,2],[3,0,3,2]],)"
        R"("num_moves":1,"hints":[],"id":"p1_4"}],"star_amount":2,"hint_amount":5,"num_levels_till_ad":0})");
}

TEST_F(ProgressRecordTest, ASavedRecordReadsBackAsWritten) {
    // Pack old and level x are not in the catalogue, yet loading must keep them. The statuses put
    // level 1 before level 0, so sorting them on the way through would fail the final comparison.
    const std::string record =
        R"({"num_stars_earned":[{"pack_id":"old","num_stars_earned":7}],)"
        R"("last_completed":[{"pack_id":"p1","last_completed_level":1}],)"
        R"("level_statuses":[{"pack_id":"p1","level_statuses":"1_0_0_1"}],)"
        R"("level_save_datas":[{"placed_line_segments":[[2,3,2,4],[0,0,1,1]],"num_moves":3,"hints":[1],"id":"x"}],)"
        R"("star_amount":4,"hint_amount":2,"num_levels_till_ad":1})";
    WriteGameRecord(record);
    Build();
    EXPECT_EQ(*game->PackNumStarsEarned().Find("old"), 7);
    EXPECT_EQ(game->GetNumCompletedLevels(Pack(0)), 2);
    EXPECT_TRUE(game->HasEarnedStar(Level(0, 0)));
    EXPECT_FALSE(game->HasEarnedStar(Level(0, 1)));
    const LevelSaveData& x = **game->LevelSaveDatas().Find("x");
    ASSERT_TRUE(x.placedLineSegments.has_value());
    EXPECT_EQ(*x.placedLineSegments, (std::vector<Path>{{{2, 3}, {2, 4}}, {{0, 0}, {1, 1}}}));
    EXPECT_EQ(x.hintLineIndices, std::vector<int>{1});
    EXPECT_EQ(x.numMoves, 3);
    EXPECT_EQ(game->StarAmount(), 4);
    EXPECT_EQ(game->HintAmount(), 2);
    EXPECT_EQ(game->NumLevelsTillAd(), 1);
    EXPECT_EQ(RecordJson(), record);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ProgressRecordTest, KeysMissingFromAPresentRecordReadAsEmpty) {
    WriteGameRecord(R"({"star_amount":3})");
    // With 4 configured here, the 0 expected below shows that a missing counter does not fall back
    // to this setting.
    Build([](GameManager& g) { g.numLevelsBetweenAds = 4; });
    EXPECT_TRUE(game->LevelSaveDatas().Empty());
    EXPECT_TRUE(game->PackLevelStatuses().Empty());
    EXPECT_EQ(game->StarAmount(), 3);
    EXPECT_EQ(game->HintAmount(), 0);  // not the starting hints: this player has a record
    EXPECT_EQ(game->NumLevelsTillAd(), 0);

    // Ending the scene writes its save, so this has to come before the new text is written, or
    // that text would be overwritten.
    Stop();
    WriteGameRecord("[1,2]");
    Build();
    EXPECT_EQ(game->HintAmount(), 5);
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "[GameManager] The saved progress is not an object; the game starts fresh"});
}

TEST_F(ProgressRecordTest, RestartingRestoresProgressAndTheUnfinishedBoard) {
    host::Random::Seed(7);
    Build();
    Start(0, 0);
    for (int row = 0; row < 4; ++row) DrawRow(row);
    Start(1, 0);
    Complete(9);
    Start(0, 1);
    DrawRow(2);
    game->ShowHint();
    const std::string before = RecordJson();
    const GameGrid::Positions lines = board->GetPlacedLineSegmentCellPositions();
    // Copied by value, because Restart destroys the board this data is reached through.
    const LevelSaveData played = *board->CurrentLevelSaveData();

    Restart();
    // Compared before Start, so it shows what loading alone restored; the checks after Start cover
    // the board rebuilt from it.
    EXPECT_EQ(RecordJson(), before);
    Start(0, 1);
    EXPECT_EQ(board->GetPlacedLineSegmentCellPositions(), lines);
    EXPECT_EQ(board->CurrentLevelSaveData()->hintLineIndices, played.hintLineIndices);
    EXPECT_EQ(board->CurrentLevelSaveData()->numMoves, played.numMoves);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ProgressRecordTest, DamagedEntriesAreSkippedAndTheRestLoads) {
    WriteGameRecord(
        R"({"num_stars_earned":[{"pack_id":"a","num_stars_earned":1},{"pack_id":"a","num_stars_earned":2}],)"
        R"("last_completed":[{"pack_id":"p1","last_completed_level":3},{"pack_id":"p1","last_completed_level":9}],)"
        R"("level_statuses":[{"pack_id":"p1","level_statuses":"0_1_1"},{"pack_id":"p2","level_statuses":"0_x"},)"
        R"({"pack_id":"p3","level_statuses":""},{"pack_id":"p4","level_statuses":"0_1_3_0"},)"
        R"({"pack_id":"p4","level_statuses":"1_1"}],)"
        R"("level_save_datas":[{"placed_line_segments":[[0,0,0,1,0]],"num_moves":1,"hints":[],"id":"odd"},)"
        R"({"placed_line_segments":[[0,0,0,1],[0,-1,0,0]],"num_moves":1,"hints":[],"id":"off"},)"
        R"({"placed_line_segments":[[0,0,0,2]],"num_moves":1,"hints":[],"id":"good"},)"
        R"({"placed_line_segments":[[1,1,1,2]],"num_moves":2,"hints":[],"id":"good"},)"
        R"({"placed_line_segments":[],"num_moves":0,"hints":[]}],)"
        R"("star_amount":2,"hint_amount":3,"num_levels_till_ad":1})");
    Build();
    const std::string skipped = "[GameManager] Skipped the saved ";
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  skipped + "stars of pack a: the pack is listed twice",
                  skipped + "last completed level of pack p1: the pack is listed twice",
                  skipped + "level statuses of pack p1: \"0_1_1\" is not a list of level and status pairs",
                  skipped + "level statuses of pack p2: \"0_x\" is not a list of level and status pairs",
                  skipped + "level statuses of pack p3: \"\" is not a list of level and status pairs",
                  skipped + "level statuses of pack p4: the pack is listed twice",
                  skipped + "board of level odd: line 0 has an odd number of values",
                  skipped + "board of level off: line 1 is off the grid",
                  skipped + "board of level good: the level is listed twice",
                  skipped + "board of a level: it has no level id",
              }));
    EXPECT_EQ(*game->PackNumStarsEarned().Find("a"), 1);
    EXPECT_EQ(*game->PackLastCompletedLevel().Find("p1"), 3);
    // Of the packs with statuses just p4 survives, with the pairs 0_1 and 3_0 from its first
    // entry. The bad statuses of p1 do not cost it its last completed level.
    ASSERT_EQ(game->PackLevelStatuses().Size(), 1u);
    EXPECT_EQ(game->PackLevelStatuses().Find("p4")->Size(), 2u);
    ASSERT_EQ(game->LevelSaveDatas().Size(), 1u);
    EXPECT_EQ((*game->LevelSaveDatas().Find("good"))->numMoves, 1);
    EXPECT_EQ(game->StarAmount(), 2);
    EXPECT_EQ(game->HintAmount(), 3);
}

TEST_F(ProgressRecordTest, ABoardThatDoesNotFitItsLevelStartsEmpty) {
    // Three lines for a level of four, and a line that runs off the level's grid.
    WriteGameRecord(
        R"({"level_save_datas":[)"
        R"({"placed_line_segments":[[0,0,0,2],[1,0,1,2],[2,0,2,2]],"num_moves":2,"hints":[],"id":"p1_1"},)"
        R"({"placed_line_segments":[[0,0,0,1,0,2],[1,0,1,2],[2,0,2,2],[3,0,4,0,3,2]],"num_moves":1,)"
        R"("hints":[],"id":"p1_2"}],"hint_amount":1})");
    Build();
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // Drops earlier warnings, so the single one expected below belongs to this Start.
        log.Clear();
        Start(0, index);
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0], "[GameGrid] The saved board of level " + Level(0, index).DisplayName() +
                                     " does not match the level; the level starts empty");
        EXPECT_EQ(board->CurrentLevelSaveData()->numMoves, 0);
        // An empty line holds just its two end points. For p1_2 this differs from the three saved
        // cells; for p1_1 the saved line looks the same, so there the moves going from 2 to 0 show
        // the reset.
        EXPECT_EQ(board->GetPlacedLineSegmentCellPositions()[0], (Path{{0, 0}, {0, 2}}));
    }
}

}  // namespace
}  // namespace progresstest
