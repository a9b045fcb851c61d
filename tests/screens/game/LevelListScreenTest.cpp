/*
 * Plays the level list through a whole game scene: a test seeds a saved record if it needs one,
 * starts the scene, opens a pack, then reads rows, icons and scroll from the live nodes. The
 * record has to be seeded before the scene starts. Rows are numbered from 1, while level data,
 * saved statuses and the list handler's indexes count from 0, so row 61 shows index 60. Rows out
 * of view may have no node, so a missing row can mean scrolled away as well as not in the pack.
 */
#include "screens/game/LevelListScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreensScene.h"
#include "framework/navigation/ScreenManager.h"
#include "host/ui/Image.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"
#include "screens/game/GameLook.h"
#include "screens/game/LevelListItem.h"
#include "screens/game/ScreenDumps.h"

namespace Larkspur::Tanglewire::screentest {
namespace {

class LevelListScreenTest : public GameScreensTest {
protected:
    // Looks the row up by its node name and gives null when there is none. Callers that use the
    // result directly rely on the row being in view.
    LevelListItem* Item(int number) const {
        host::Node* node = Find("level_" + std::to_string(number));
        return node != nullptr ? node->GetComponent<LevelListItem>() : nullptr;
    }

    // The one icon a row shows: "star", "complete", "locked" or "play" ("" or "several" otherwise).
    std::string IconOf(int number) const {
        LevelListItem* item = Item(number);
        if (item == nullptr) return "";
        std::string shown;
        const std::pair<host::Image*, const char*> icons[] = {{item->starIcon, "star"},
                                                              {item->completeIcon, "complete"},
                                                              {item->lockedIcon, "locked"},
                                                              {item->playIcon, "play"}};
        // A second active icon turns the answer into "several", and a third leaves it so, so a row
        // showing two icons can never match an expected name.
        for (auto [icon, name] : icons)
            if (icon->GetNode().ActiveSelf()) shown = shown.empty() ? name : "several";
        return shown;
    }

    // Zero is the top of the list, and the value grows as later rows come into view.
    float Scroll() const { return levels->levelListContainer->anchoredPosition.y; }
    // How far row `number`'s centre lies below the viewport's middle (reference pixels).
    float OffMiddle(int number) const {
        // The item's parent is the node placed in the list, with y going negative downwards. A row
        // at y -1000 with a scroll of 400 in a viewport 1200 high gives 1000 - 400 - 600 = 0,
        // exactly in the middle.
        const host::RectTransform& row = Item(number)->GetNode().Parent()->Transform();
        const float viewport = levels->levelListScrollView->GetNode().Transform().Height();
        return -row.anchoredPosition.y - Scroll() - viewport / 2;
    }
    // A "game" record with the first `count` levels of `pack` done, without their stars.
    static std::string Done(const std::string& pack, int count) {
        std::string statuses;
        // Statuses are index and star pairs joined by underscores: a count of 3 gives
        // "0_0_1_0_2_0". The count must be at least 1, as the last completed level is written as
        // count - 1.
        for (int i = 0; i < count; ++i) statuses += (i > 0 ? "_" : "") + std::to_string(i) + "_0";
        return R"({"last_completed":[{"pack_id":")" + pack + R"(","last_completed_level":)" +
               std::to_string(count - 1) + R"(}],"level_statuses":[{"pack_id":")" + pack +
               R"(","level_statuses":")" + statuses + R"("}]})";
    }
    // Moves the container directly, then runs one frame so the list can respond before anything is
    // checked.
    void ScrollTo(float y) {
        levels->levelListContainer->anchoredPosition.y = y;
        Frames(1);
    }

    // Completes the active level in `moves` moves and closes the popup with `action`.
    void Complete(int moves, const char* action) {
        // The completion event is sent straight to the game, so no board has to be solved. The
        // waits let the popup open before the click and the screen settle after it. A failed
        // assertion here ends only this helper, and the calling test goes on.
        events->SendEvent(GameEventManager::EventId_ActiveLevelCompleted, {std::any(moves)});
        Run(0.5f);
        ASSERT_TRUE(Click(action));
        Run(0.5f);
    }
};

TEST_F(LevelListScreenTest, EachRowShowsOneIconByItsLevelsState) {
    // Levels 0 to 3 done: 0 and 2 with their star.
    SeedGameRecord(R"({"last_completed":[{"pack_id":"s1","last_completed_level":3}],
                      "level_statuses":[{"pack_id":"s1","level_statuses":"0_1_1_0_2_1_3_0"}]})");
    Start();
    OpenPack("s1");
    EXPECT_EQ(levels->packNameText->text, "Pack s1");
    // With index 3 the last completed, index 4 (row 5) is the one to play and the rows after it
    // are locked.
    const std::vector<std::string> expected = {"star", "complete", "star",  "complete",
                                               "play", "locked",   "locked"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(IconOf(static_cast<int>(i) + 1), expected[i]) << "level " << i + 1;
    EXPECT_EQ(Item(2)->levelNumberText->text, "2");
    // Finished rows, starred or not, have the green number tile.
    for (int number : {1, 2, 3, 4}) EXPECT_EQ(Item(number)->numberBadge->color, Look::kFinishedBadge);
    for (int number : {5, 6}) EXPECT_EQ(Item(number)->numberBadge->color, Look::kPanelBorder);
}

TEST_F(LevelListScreenTest, APackOpensWithItsFirstUnsolvedLevelInTheMiddle) {
    // Indexes 0 to 59 are done, so the first unsolved level is index 60, which is row 61.
    SeedGameRecord(Done("long", 60));
    Start({{"Long", "classic", {{"long", 100}}}});
    OpenPack("long");
    ASSERT_NE(Item(61), nullptr);
    EXPECT_NEAR(OffMiddle(61), 0, 1);
    EXPECT_EQ(IconOf(61), "play");
    EXPECT_EQ(Item(1), nullptr) << "the top of the list is out of view";
    EXPECT_GT(levels->levelListHandler->TopItemIndex(), 50);
    EXPECT_LE(levels->levelListHandler->TopItemIndex(), 60);
}

TEST_F(LevelListScreenTest, OnlyTheFirstLevelOfAFreshPackIsOpenAndLockedLevelsDoNothing) {
    Start();
    OpenPack("s1");
    EXPECT_EQ(IconOf(1), "play");
    EXPECT_EQ(IconOf(2), "locked");
    // The click itself succeeds on a locked row; what must not happen is a change of screen or a
    // started level.
    ASSERT_TRUE(Click("level_2"));
    EXPECT_EQ(screens->CurrentScreenId(), "pack_levels");
    EXPECT_EQ(levelStartedEvents, 0);
    EXPECT_EQ(game->ActiveLevelData(), nullptr);

    ASSERT_TRUE(Click("level_1"));
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(game->ActiveLevelData(), &Pack("s1").LevelDatas()[0]);
}

TEST_F(LevelListScreenTest, TheSamePackKeepsItsScrollAndAnotherRebuilds) {
    Start();
    OpenPack("s1");
    // An offset the pack does not open at by itself, so a rebuild on the second opening would show
    // as a changed scroll.
    ScrollTo(600);
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    OpenPack("s1");
    EXPECT_FLOAT_EQ(Scroll(), 600);
    // Comparing addresses shows that the list reads the pack's own level array and not a copy.
    ASSERT_EQ(levels->levelListHandler->DataObjects().data(), Pack("s1").LevelDatas().data());

    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    OpenPack("b1", 1);
    EXPECT_FLOAT_EQ(Scroll(), 0);
    EXPECT_EQ(levels->packNameText->text, "Pack b1");
    EXPECT_EQ(levels->levelListHandler->DataObjects().size(), 5u);
    EXPECT_EQ(Item(1)->GetComponent<LevelListItem>()->Data.type(), typeid(LevelData*));
    EXPECT_EQ(Item(6), nullptr);
}

TEST_F(LevelListScreenTest, RowsInViewShowWhatWasJustPlayed) {
    SeedGameRecord(R"({"last_completed":[{"pack_id":"b1","last_completed_level":3}]})");
    Start();
    OpenPack("s1");
    ASSERT_TRUE(Click("level_1"));
    // One move earns the star here, while the five moves used for b1 below complete the level
    // without one.
    Complete(1, "back_to_level_list");
    ASSERT_EQ(screens->CurrentScreenId(), "pack_levels");
    EXPECT_EQ(IconOf(1), "star");
    EXPECT_EQ(IconOf(2), "play");

    // The last level of a pack, then straight back to the bundles and into the same pack: no
    // rebuild, and still up to date.
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    OpenPack("b1", 1);
    EXPECT_EQ(IconOf(5), "play");
    ASSERT_TRUE(Click("level_5"));
    Complete(5, "back_to_bundle_list");
    ASSERT_EQ(screens->CurrentScreenId(), "bundles");
    OpenPack("b1", 1);
    EXPECT_EQ(IconOf(5), "complete");
}

TEST_F(LevelListScreenTest, ThePlacesNearTheEndsStayInsideTheList) {
    // Every level of "long" but the last is done; "s1" is all done; "b1" is fresh.
    SeedGameRecord(R"({"level_statuses":[{"pack_id":"long","level_statuses":")" + [] {
        // Builds pairs for indexes 0 to 98, leaving only index 99 unsolved.
        std::string statuses;
        for (int i = 0; i < 99; ++i) statuses += (i > 0 ? "_" : "") + std::to_string(i) + "_1";
        return statuses;
    }() + R"("},{"pack_id":"s1","level_statuses":"0_1_1_1_2_1_3_1_4_1"}]})");
    Start({{"Long", "classic", {{"long", 100}, {"s1", 5}, {"b1", 30}}}});
    OpenPack("long");
    // The furthest the list can scroll. Centring row 100 would go past it, just as centring row 1
    // would need a negative scroll, so both are held at the ends.
    const float bottom =
        levels->levelListContainer->Height() - levels->levelListScrollView->GetNode().Transform().Height();
    EXPECT_FLOAT_EQ(Scroll(), bottom);
    EXPECT_NE(Item(100), nullptr);
    for (const char* pack : {"s1", "b1"}) {
        SCOPED_TRACE(pack);
        ASSERT_TRUE(Click("back_button"));
        Run(0.5f);
        OpenPack(pack);
        EXPECT_FLOAT_EQ(Scroll(), 0);
        EXPECT_NE(Item(1), nullptr);
    }
}

TEST_F(LevelListScreenTest, BackFromTheGameBringsTheLevelLastPlayedIntoView) {
    Start({{"Long", "classic", {{"long", 100}}}});
    OpenPack("long");
    ASSERT_TRUE(Click("level_1"));
    // Each round completes one level and moves to the next, so twelve rounds from index 0 end on
    // index 12, row 13.
    for (int i = 0; i < 12; ++i) Complete(1, "next_level");
    ASSERT_EQ(game->ActiveLevelData(), &Pack("long").LevelDatas()[12]);
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    ASSERT_EQ(screens->CurrentScreenId(), "pack_levels");
    ASSERT_NE(Item(13), nullptr);
    EXPECT_NEAR(OffMiddle(13), 0, 1);
    EXPECT_EQ(IconOf(12), "star");

    // A level still in view leaves the scroll where the player had it.
    ScrollTo(Scroll() + 100);
    // Read back after the frame has run, so the comparison uses the position the list really
    // settled at.
    const float kept = Scroll();
    ASSERT_TRUE(Click("level_13"));
    Run(0.5f);
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    EXPECT_FLOAT_EQ(Scroll(), kept);
}

TEST_F(LevelListScreenTest, AThousandLevelsScrollWithAScreenfulOfRows) {
    Start({{"Long", "classic", {{"long", 1000}}}});
    OpenPack("long");
    const float viewport = levels->levelListScrollView->GetNode().Transform().Height();
    const float rowPitch = 150 + 20;
    // Whole rows that fit, plus one for a row cut by the edge: a viewport of 1500 gives 8 + 1 = 9,
    // and then 9 to 11 views are accepted.
    const int fit = static_cast<int>(viewport / rowPitch) + 1;
    const float bottom = levels->levelListContainer->Height() - viewport;
    ASSERT_GT(bottom, 100000);
    // Steps of 45 are well below the row pitch of 170, so no row is skipped. The scroll event is
    // raised by hand to avoid a frame per step, and its value stays at zero, so the list must take
    // its position from the container.
    for (float y = 0; y < bottom; y += 45) {
        levels->levelListContainer->anchoredPosition.y = y;
        levels->levelListScrollView->onValueChanged.Invoke({0, 0});
    }
    ScrollTo(bottom);
    EXPECT_NE(Item(1000), nullptr);
    // Counted after the full sweep, when views that were not reused would have piled up in the
    // pool.
    const size_t made = levels->levelListHandler->ListItemPool().PoolObjects().size();
    EXPECT_LE(made, static_cast<size_t>(fit + 2));
    EXPECT_GE(made, static_cast<size_t>(fit));
}

TEST_F(LevelListScreenTest, DumpShowsTheBoundRangeAndTheViewsMade) {
    Start();
    // Before a pack is opened the range is empty, written as 0 to -1.
    EXPECT_EQ(LevelListDumpJson(levels), R"({"pack":null,"first_visible":0,"last_visible":-1,"views":0})");
    OpenPack("s1");
    const int last = levels->levelListHandler->BottomItemIndex();
    EXPECT_GT(last, 5);
    // Nothing has scrolled yet, so there is one view for each bound row, from index 0 to the last.
    EXPECT_EQ(LevelListDumpJson(levels),
              "{\"pack\":\"s1\",\"first_visible\":0,\"last_visible\":" + std::to_string(last) +
                  ",\"views\":" + std::to_string(last + 1) + "}");
    EXPECT_EQ(LevelListDumpJson(nullptr), "null");
}

}  // namespace
}  // namespace Larkspur::Tanglewire::screentest
