// DailyPuzzle on a headless scene: the day's board is made over frames, never in the press's own
// frame, starts on the board when ready, and a cancel leaves nothing behind.
#include <gtest/gtest.h>

#include <utility>

#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/DailyPuzzle.h"
#include "progress/ProgressFixture.h"

namespace progresstest {
namespace {

using Larkspur::Tanglewire::CivilDate;
using Larkspur::Tanglewire::DailyLevelText;
using Larkspur::Tanglewire::DailyPuzzle;

// A Sunday: the biggest board of the week, several frames of work.
constexpr CivilDate kSunday{2025, 3, 30};

class DailyPuzzleTest : public ProgressTest {
protected:
    void SetUp() override {
        Build();
        daily = scene->CreateNode("daily_puzzle")->AddComponent<DailyPuzzle>();
        daily->fixedDate = kSunday;
        daily->onPreparingChanged.Add([this] { ++preparingChanges; });
    }
    void TearDown() override { Stop(); }  // before the packs the game plays go

    // Frames until the board is made; -1 when it is not within `most`.
    int FramesUntilMade(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            Frames(1);
            if (!daily->IsPreparing()) return frame;
        }
        return -1;
    }
    std::string ActiveLevelId() const {
        return game->ActiveLevelData() ? game->ActiveLevelData()->Id().value_or("?") : "";
    }

    DailyPuzzle* daily = nullptr;
    int preparingChanges = 0;
};

TEST_F(DailyPuzzleTest, ABigBoardIsMadeOverFramesAndStartsWhenReady) {
    daily->Play();
    ASSERT_TRUE(daily->IsPreparing()) << "the press's frame does one slice, not the whole board";
    EXPECT_EQ(daily->TodaysPack(), nullptr);
    EXPECT_EQ(ActiveLevelId(), "");
    EXPECT_EQ(preparingChanges, 1);
    daily->Play();
    EXPECT_EQ(preparingChanges, 1) << "a second press while it is made starts nothing new";

    const int frames = FramesUntilMade(120);
    ASSERT_GT(frames, 1);
    EXPECT_EQ(preparingChanges, 2);
    EXPECT_EQ(ActiveLevelId(), "daily_2025-03-30");
    ASSERT_NE(daily->TodaysPack(), nullptr);
    EXPECT_EQ(daily->TodaysPack()->levelFiles.front().Text(), DailyLevelText(kSunday))
        << "made in slices, it is the day's one board";
    // The press's slice and one a frame after it; the last frame sets the board up alone.
    bool logged = false;
    for (const std::string& line : log.Texts())
        logged = logged || (line.starts_with("[DailyPuzzle] Made daily_2025-03-30 in ") &&
                            line.ends_with(" over " + std::to_string(frames) + " frames"));
    EXPECT_TRUE(logged);

    // Made once a run: the next press starts it at once.
    game->StartLevel(&Pack(0), &Level(0, 0));
    daily->Play();
    EXPECT_FALSE(daily->IsPreparing());
    EXPECT_EQ(ActiveLevelId(), "daily_2025-03-30");
}

TEST_F(DailyPuzzleTest, TheBoardsCellsAreMadeAFewAFrameBeforeItStarts) {
    daily->Play();
    size_t before = 0, cells = board->GridCellPool().PoolObjects().size();
    for (int frame = 0; frame < 120 && daily->IsPreparing(); ++frame) {
        Frames(1);
        before = std::exchange(cells, board->GridCellPool().PoolObjects().size());
        EXPECT_LE(cells - before, 24u) << "a few cells a frame, not the board's all at once";
    }
    EXPECT_EQ(ActiveLevelId(), "daily_2025-03-30");
    EXPECT_EQ(cells, 121u);
    EXPECT_EQ(before, 121u) << "the frame that sets the board up makes no cells";
}

TEST_F(DailyPuzzleTest, ACancelStopsTheWorkAndTheNextPressBeginsAgain) {
    daily->Play();
    Frames(2);
    ASSERT_TRUE(daily->IsPreparing());
    daily->CancelPreparing();
    EXPECT_FALSE(daily->IsPreparing());
    EXPECT_EQ(preparingChanges, 2);
    EXPECT_TRUE(log.Contains("[DailyPuzzle] Stopped making the daily level"));
    Frames(120);
    EXPECT_EQ(ActiveLevelId(), "") << "a cancelled board never pulls the player onto it";
    EXPECT_EQ(daily->TodaysPack(), nullptr);
    daily->CancelPreparing();
    EXPECT_EQ(preparingChanges, 2) << "nothing to cancel";

    daily->Play();
    ASSERT_GT(FramesUntilMade(120), 1);
    EXPECT_EQ(ActiveLevelId(), "daily_2025-03-30");
}

}  // namespace
}  // namespace progresstest
