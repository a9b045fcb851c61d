/*
 * Drives the bundle screen through its buttons on the scene that GameScreensTest builds, then
 * reads the lists, labels, animations and recorded events. Two list containers take turns: the one
 * in view slides out while the other, filled with the next bundle's packs, slides in. Saved
 * progress has to be seeded before Start, and a test then goes to the bundle screen before it
 * looks at any pack item. Time passes only when a test runs frames, so checks made straight after
 * a click see the first moment of a slide.
 */
#include "screens/game/BundleScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreensScene.h"
#include "framework/animation/UIAnimation.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/widgets/ProgressBar.h"
#include "host/ui/Button.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "progress/GameManager.h"
#include "screens/game/PackListItem.h"

namespace Larkspur::Tanglewire::screentest {
namespace {

class BundleScreenTest : public GameScreensTest {
protected:
    // A failed ASSERT in here leaves only this helper, and the calling test carries on. The half
    // second lets the change of screen finish.
    void ShowBundles() {
        ASSERT_TRUE(Click("play_button"));
        Run(0.5f);
    }

    // Pack ids of the active items in a container, in order.
    static std::vector<std::string> PacksIn(host::RectTransform* container) {
        // Collects node names, so the entries carry the prefix, as in "pack_s1". Inactive children
        // are skipped because a container can be filled again for another bundle.
        std::vector<std::string> ids;
        for (host::Node* child : container->GetNode().Children())
            if (child->ActiveSelf() && child->GetComponent<PackListItem>() != nullptr)
                ids.push_back(child->Name());
        return ids;
    }

    // The pack's item must already be in the scene, so call this after its bundle has been listed.
    PackListItem& Item(const std::string& packId) const {
        return *Find("pack_" + packId)->GetComponent<PackListItem>();
    }

    bool Interactable(const char* name) const {
        return Find(name)->GetComponent<host::Button>()->interactable;
    }
    float X(host::RectTransform* container) const { return container->anchoredPosition.x; }
};

TEST_F(BundleScreenTest, FirstShowListsTheFirstBundleInTheScenesContainer) {
    Start();
    // The first bundle is announced during Start, before the bundle screen is opened. The count at
    // the end of the test shows that opening the screen does not announce it again.
    ASSERT_EQ(bundleEvents.size(), 1u);
    // Compares addresses: the event has to carry the game manager's own entry and not a copy of
    // it.
    EXPECT_EQ(bundleEvents[0], &game->BundleInfos()[0]);
    ShowBundles();
    EXPECT_EQ(bundles->ActivePackListContainer, bundles->packListContainer);
    EXPECT_EQ(PacksIn(bundles->packListContainer),
              (std::vector<std::string>{"pack_s1", "pack_s2", "pack_s3"}));
    EXPECT_EQ(bundles->packListContainer->anchoredPosition.y, 0);
    EXPECT_EQ(bundles->packListScrollView->content, bundles->packListContainer);
    EXPECT_FALSE(Interactable("left_bundle_button"));
    EXPECT_TRUE(Interactable("right_bundle_button"));
    EXPECT_EQ(bundles->bundleText->text, "Starter");
    EXPECT_EQ(bundleEvents.size(), 1u);
}

TEST_F(BundleScreenTest, BundlesSlideBothWaysAndIgnorePressesMeanwhile) {
    Start();
    ShowBundles();
    host::RectTransform* first = bundles->packListContainer;
    host::RectTransform* second = bundles->packListContainerClone;
    // A slide covers exactly one screen width, so the container that is out of view rests at +w or
    // -w.
    const float w = bundles->RectT()->Width();

    ASSERT_TRUE(Click("right_bundle_button"));
    ASSERT_EQ(bundleEvents.size(), 2u);
    EXPECT_EQ(bundleEvents[1], &game->BundleInfos()[1]);
    EXPECT_EQ(PacksIn(second), (std::vector<std::string>{"pack_b1", "pack_b2"}));
    EXPECT_FALSE(bundles->packListScrollView->Enabled());
    struct Slide {
        host::RectTransform* container;
        float from, to;
    };
    // Both containers move by the same distance in the same time, so they stay side by side during
    // the slide. The outgoing one goes from 0 to -w, the incoming one from w to 0.
    for (const Slide& slide : {Slide{first, 0, -w}, Slide{second, w, 0}}) {
        auto* anim = UIAnimation::GetAnimation(&slide.container->GetNode(), UIAnimation::Type::PositionX);
        ASSERT_NE(anim, nullptr);
        EXPECT_FLOAT_EQ(anim->fromValue, slide.from);
        EXPECT_FLOAT_EQ(anim->toValue, slide.to);
        EXPECT_EQ(anim->style, UIAnimation::Style::EaseOut);
        EXPECT_FLOAT_EQ(anim->duration, 0.5f);
    }

    // Fifteen frames of 1/60 bring the slide to half its time. Easing out means the position is
    // not at the midpoint then, so only the signs are checked.
    Run(0.25f);
    EXPECT_LT(X(first), 0);
    EXPECT_GT(X(second), 0);
    EXPECT_EQ(bundles->bundleText->text, "Brights");  // the cross-fade swaps half way
    EXPECT_TRUE(Click("right_bundle_button"));        // clickable, but the slide ignores it
    EXPECT_TRUE(Click("left_bundle_button"));
    // Both presses were dropped: the index stays at 1 and no third event was sent.
    EXPECT_EQ(bundles->currentBundleIndex, 1);
    EXPECT_EQ(bundleEvents.size(), 2u);

    // 0.25 + 0.3 = 0.55 seconds, just past the 0.5 the slide takes.
    Run(0.3f);
    EXPECT_FLOAT_EQ(X(first), -w);
    EXPECT_FLOAT_EQ(X(second), 0);
    EXPECT_TRUE(bundles->packListScrollView->Enabled());
    EXPECT_FALSE(bundles->isAnimatingContainers);
    EXPECT_EQ(bundles->ActivePackListContainer, second);
    EXPECT_EQ(bundles->packListScrollView->content, second);
    EXPECT_TRUE(Interactable("left_bundle_button"));

    // Left mirrors it: the old list leaves to +w, the new one comes from -w.
    ASSERT_TRUE(Click("left_bundle_button"));
    EXPECT_EQ(bundleEvents.back(), &game->BundleInfos()[0]);
    // No frame has run since the click, so the returning list still stands at its starting place
    // on the left.
    EXPECT_FLOAT_EQ(X(first), -w);
    Run(0.25f);
    EXPECT_GT(X(second), 0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(X(second), w);
    EXPECT_FLOAT_EQ(X(first), 0);
    EXPECT_EQ(PacksIn(first), (std::vector<std::string>{"pack_s1", "pack_s2", "pack_s3"}));
    EXPECT_EQ(bundles->bundleText->text, "Starter");
}

TEST_F(BundleScreenTest, AContainerReusedTwoBundlesLaterHoldsOnlyTheCurrentPacks) {
    Start();
    ShowBundles();
    // The first press fills the clone with bundle 1, the second fills the original container with
    // bundle 2. Each wait of 0.6 outlasts the 0.5 slide, or the next press would be ignored.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Click("right_bundle_button"));
        Run(0.6f);
    }
    EXPECT_EQ(bundles->ActivePackListContainer, bundles->packListContainer);
    // This container held s1, s2 and s3 at first; none of them may still be active beside h1.
    EXPECT_EQ(PacksIn(bundles->packListContainer), (std::vector<std::string>{"pack_h1"}));
    EXPECT_FALSE(Interactable("right_bundle_button"));
}

TEST_F(BundleScreenTest, PackItemsShowProgressOrWhatOpensThem) {
    // last_completed_level counts from 0, so 2 means three levels done. Nine stars are one short
    // of the ten that s2 needs.
    SeedGameRecord(R"({"last_completed":[{"pack_id":"s1","last_completed_level":2}],"star_amount":9})");
    Start();
    ShowBundles();

    PackListItem& open = Item("s1");
    EXPECT_EQ(open.nameText->text, "Pack s1");
    EXPECT_EQ(open.descriptionText->text, "About s1");
    EXPECT_EQ(open.progressText->text, "3 / 20");
    // 3 of 20 levels is 0.15 of the bar.
    EXPECT_FLOAT_EQ(open.progressBarContainer->bar->sizeDelta.x, open.progressBarContainer->WidthFor(0.15f));
    EXPECT_TRUE(open.progressBarContainer->GetNode().ActiveSelf());
    EXPECT_FALSE(open.lockedContainer->ActiveSelf());

    PackListItem& locked = Item("s2");
    EXPECT_TRUE(locked.lockedContainer->ActiveSelf());
    EXPECT_TRUE(locked.starsLockedContainer->ActiveSelf());
    EXPECT_FALSE(locked.progressBarContainer->GetNode().ActiveSelf());
    EXPECT_EQ(locked.starAmountText->text, "Collect 10 ");

    // No level files: nothing to divide by.
    PackListItem& empty = Item("s3");
    EXPECT_EQ(empty.progressText->text, "0 / 0");
    EXPECT_FLOAT_EQ(empty.progressBarContainer->bar->sizeDelta.x, empty.progressBarContainer->WidthFor(0));

    // A locked pack can still be clicked, but the click opens the popup instead of selecting the
    // pack.
    ASSERT_TRUE(Click("pack_s2"));
    EXPECT_EQ(popups->OpenPopupIds(), std::vector<std::string>{"pack_locked"});
    EXPECT_TRUE(packEvents.empty());
    EXPECT_EQ(screens->CurrentScreenId(), "bundles");

    // The popup is still open here. Click invokes the button directly, so nothing drawn above the
    // item gets in the way.
    ASSERT_TRUE(Click("pack_s1"));
    ASSERT_EQ(packEvents.size(), 1u);
    EXPECT_EQ(packEvents[0], &Pack("s1"));
    EXPECT_EQ(screens->CurrentScreenId(), "pack_levels");
}

TEST_F(BundleScreenTest, TenStarsOpenThePack) {
    // Exactly the required amount is enough; the test above holds the other side of the limit with
    // 9.
    SeedGameRecord(R"({"star_amount":10})");
    Start();
    ShowBundles();
    PackListItem& pack = Item("s2");
    EXPECT_FALSE(pack.lockedContainer->ActiveSelf());
    EXPECT_EQ(pack.progressText->text, "0 / 8");
    ASSERT_TRUE(Click("pack_s2"));
    EXPECT_EQ(screens->CurrentScreenId(), "pack_levels");
    EXPECT_TRUE(popups->OpenPopupIds().empty());
}

TEST_F(BundleScreenTest, ComingBackShowsAPackOpenedByNewStars) {
    SeedGameRecord(R"({"star_amount":9})");
    Start();
    OpenPack("s1");
    ASSERT_TRUE(Click("level_1"));
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    // Sends the completion event by hand instead of drawing the line on the board. The star it
    // earns takes the total from 9 to 10, the amount that opens s2.
    events->SendEvent(GameEventManager::EventId_ActiveLevelCompleted, {std::any(1)});  // one line, one move
    ASSERT_EQ(game->StarAmount(), 10);
    Run(0.6f);
    ASSERT_TRUE(Click("back_to_level_list"));
    Run(0.5f);
    ASSERT_TRUE(Click("back_button"));
    Run(0.5f);
    ASSERT_EQ(screens->CurrentScreenId(), "bundles");
    // The lock state and the progress text have to be refreshed on the way back, as both were
    // first shown before the level was completed.
    EXPECT_FALSE(Item("s2").lockedContainer->ActiveSelf());
    EXPECT_EQ(Item("s1").progressText->text, "1 / 20");
}

}  // namespace
}  // namespace Larkspur::Tanglewire::screentest
