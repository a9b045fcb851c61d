/*
 * Opens packs in a game scene and checks what the level rows show, what clicking them does and how
 * few row views a long pack needs. A test that wants saved progress seeds the record before Start,
 * and opens a pack only after it. Rows are found by a level number counted from one, while the
 * record and LevelDatas count from zero, so most expectations shift by one between the two.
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
#include "screens/game/LevelListItem.h"
#include "screens/game/ScreenDumps.h"

namespace Larkspur::Tanglewire::screentest {
namespace {

class LevelListScreenTest : public GameScreensTest {
protected:
    // Null means that no node has this name, as for a number past the end of the pack.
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
        // A second active icon turns the result into "several", and a third leaves it so; an
        // overlap therefore fails the comparison with a single name.
        for (auto [icon, name] : icons)
            if (icon->GetNode().ActiveSelf()) shown = shown.empty() ? name : "several";
        return shown;
    }

    float Scroll() const { return levels->levelListContainer->anchoredPosition.y; }
    // The position is set directly, so one frame has to run before the rows are looked at.
    void ScrollTo(float y) {
        levels->levelListContainer->anchoredPosition.y = y;
        Frames(1);
    }

    // Completes the active level in `moves` moves and closes the popup with `action`.
    void Complete(int moves, const char* action) {
        events->SendEvent(GameEventManager::EventId_ActiveLevelCompleted, {std::any(moves)});
        Run(0.5f);
        // A failed ASSERT_TRUE returns from this helper only, not from the test that called it, so
        // callers assert the resulting screen themselves.
        ASSERT_TRUE(Click(action));
        Run(0.5f);
    }
};

// The statuses read as index and value pairs: 0_1, 1_0, 2_1, 3_0, where 1 gives the star and 0 the
// plain tick. With index 3 completed last, index 4 (row 5) is playable and rows 6 and 7 are
// locked.
TEST_F(LevelListScreenTest, EachRowShowsOneIconByItsLevelsState) {
    // Levels 0 to 3 done: 0 and 2 with their star.
    SeedGameRecord(R"({"last_completed":[{"pack_id":"s1","last_completed_level":3}],
                      "level_statuses":[{"pack_id":"s1","level_statuses":"0_1_1_0_2_1_3_0"}]})");
    Start();
    OpenPack("s1");
    EXPECT_EQ(levels->packNameText->text, "Pack s1");
    const std::vector<std::string> expected = {"star", "complete", "star",  "complete",
                                               "play", "locked",   "locked"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(IconOf(static_cast<int>(i) + 1), expected[i]) << "level " << i + 1;
    EXPECT_EQ(Item(2)->levelNumberText->text, "2");
}

TEST_F(LevelListScreenTest, OnlyTheFirstLevelOfAFreshPackIsOpenAndLockedLevelsDoNothing) {
    Start();
    OpenPack("s1");
    EXPECT_EQ(IconOf(1), "play");
    EXPECT_EQ(IconOf(2), "locked");
    // The click itself succeeds because the row exists; the checks below show that it changes no
    // screen, sends no start event and sets no active level.
    ASSERT_TRUE(Click("level_2"));
    EXPECT_EQ(screens->CurrentScreenId(), "pack_levels");
    EXPECT_EQ(levelStartedEvents, 0);
    EXPECT_EQ(game->ActiveLevelData(), nullptr);

    ASSERT_TRUE(Click("level_1"));
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    // Compares addresses: the active level has to be the pack's own element, not an equal copy.
    EXPECT_EQ(game->ActiveLevelData(), &Pack("s1").LevelDatas()[0]);
}

TEST_F(LevelListScreenTest, TheSamePackKeepsItsScrollAndAnotherRebuilds) {
    Start();
    OpenPack("s1");
    ScrollTo(600);
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    OpenPack("s1");
    EXPECT_FLOAT_EQ(Scroll(), 600);
    // Equal data pointers show that the list still works on the pack's own array after reopening.
    ASSERT_EQ(levels->levelListHandler->DataObjects().data(), Pack("s1").LevelDatas().data());

    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    OpenPack("b1", 1);
    EXPECT_FLOAT_EQ(Scroll(), 0);
    EXPECT_EQ(levels->packNameText->text, "Pack b1");
    EXPECT_EQ(levels->levelListHandler->DataObjects().size(), 5u);
    // The type match is exact, so a row bound to a const pointer or to a LevelData value would
    // fail here.
    EXPECT_EQ(Item(1)->GetComponent<LevelListItem>()->Data.type(), typeid(LevelData*));
    // This pack has five levels, so a level_6 row could only be left over from the longer pack
    // opened before.
    EXPECT_EQ(Item(6), nullptr);
}

TEST_F(LevelListScreenTest, RowsInViewShowWhatWasJustPlayed) {
    // Index 3 completed last leaves index 4 open, which is row 5, the final level of this pack.
    SeedGameRecord(R"({"last_completed":[{"pack_id":"b1","last_completed_level":3}]})");
    Start();
    OpenPack("s1");
    ASSERT_TRUE(Click("level_1"));
    // One move earns the star here, whereas the five moves used further down give only "complete".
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

TEST_F(LevelListScreenTest, AThousandLevelsScrollWithAScreenfulOfRows) {
    Start({{"Long", "classic", {{"long", 1000}}}});
    OpenPack("long");
    const float viewport = levels->levelListScrollView->GetNode().Transform().Height();
    const float rowPitch = 150 + 20;
    // Truncating and adding one counts the partly visible row: a viewport of 1000 gives 5 + 1 = 6,
    // so between 6 and 8 views are accepted.
    const int fit = static_cast<int>(viewport / rowPitch) + 1;
    const float bottom = levels->levelListContainer->Height() - viewport;
    // Guards the loop below: in a short container few rows would pass by and the limit on views
    // would prove little.
    ASSERT_GT(bottom, 100000);
    // A step of 45 is well under the 170 row pitch, so rows enter one by one. The scroll event is
    // invoked by hand, which spares a frame for each of the thousands of steps.
    for (float y = 0; y < bottom; y += 45) {
        levels->levelListContainer->anchoredPosition.y = y;
        levels->levelListScrollView->onValueChanged.Invoke({0, 0});
    }
    ScrollTo(bottom);
    EXPECT_NE(Item(1000), nullptr);
    // The pool's size counts the views created over the whole scroll, so it stays near one
    // screenful only if rows are reused.
    const size_t made = levels->levelListHandler->ListItemPool().PoolObjects().size();
    EXPECT_LE(made, static_cast<size_t>(fit + 2));
    EXPECT_GE(made, static_cast<size_t>(fit));
}

TEST_F(LevelListScreenTest, DumpShowsTheBoundRangeAndTheViewsMade) {
    Start();
    // With no pack, the range 0 to -1 is empty, which agrees with zero views.
    EXPECT_EQ(LevelListDumpJson(levels), R"({"pack":null,"first_visible":0,"last_visible":-1,"views":0})");
    OpenPack("s1");
    const int last = levels->levelListHandler->BottomItemIndex();
    // At least index 6 is bound without scrolling, so the seven rows read in the icon test are all
    // present.
    EXPECT_GT(last, 5);
    EXPECT_EQ(LevelListDumpJson(levels),
              "{\"pack\":\"s1\",\"first_visible\":0,\"last_visible\":" + std::to_string(last) +
                  ",\"views\":" + std::to_string(last + 1) + "}");
    EXPECT_EQ(LevelListDumpJson(nullptr), "null");
}

}  // namespace
}  // namespace Larkspur::Tanglewire::screentest
