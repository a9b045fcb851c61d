/*
 * Tests the level complete popup alone, without the game or popup managers, by showing it with
 * made-up results and stepping the frames by hand. A Completion turns into the list of values the
 * popup receives, Show starts a clock at zero, and RunUntil moves to a time counted from that
 * showing. The tests then compare the star, the gift bar and the gift box with the times at which
 * each phase should begin and end. Those phases follow one another, so a change to one length
 * moves all the later checks.
 */
#include "screens/game/LevelCompletePopup.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "framework/animation/UIAnimation.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/ProgressBar.h"
#include "host/audio/AudioClip.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "progress/Preferences.h"
#include "screens/game/GiftBox.h"
#include "screens/game/LevelCompletePopupBuilder.h"

namespace Larkspur::Tanglewire {
namespace {

// Fifty frames a second. 0.5 seconds is 25 whole frames, but 0.75 is 37.5, so checks after such a
// phase need a frame or two to spare.
constexpr float kFrame = 0.02f;

// The ten values the game flow sends for one completion.
struct Completion {
    // The defaults describe a first completion that earns the star with exactly the allowed moves
    // and takes the gift bar from 0 to 1 of 25.
    bool isLast = false;
    int moves = 7;
    int movesForStar = 7;
    bool earned = true;
    bool hadStar = false;
    bool advanced = true;
    bool gift = false;
    int before = 0;
    int after = 1;
    int levelsPerGift = 25;

    std::vector<std::any> Data() const {
        // The values are told apart by position, and std::any keeps each one's exact type.
        // Reordering the list or changing a field's type would break the casts on the receiving
        // side.
        return {isLast, moves, movesForStar, earned, hadStar, advanced, gift, before, after, levelsPerGift};
    }
};

struct LevelCompleteFixture : ::testing::Test {
    host::Scene scene;
    host::Node* canvas = scene.CreateNode("canvas");
    LevelCompletePopup* popup = nullptr;
    // Empty until a closing popup hands back an action.
    std::optional<std::string> action;
    float clock = 0;

    LevelCompleteFixture() {
        canvas->AddComponent<host::Canvas>();
        host::Node* sounds = scene.CreateNode("sound_manager", nullptr, false);
        // The sound must be listed before the node is switched on, hence the inactive start.
        auto* manager = sounds->AddComponent<SoundManager>();
        manager->soundTableAsset = "";
        manager->soundInfos = {SoundInfo{"gift-awarded", host::AudioClip::Make("gift", 1.0f)}};
        sounds->SetActive(true);

        host::Node* root = scene.CreateNode("level_complete_popup", canvas, false);
        popup = BuildLevelCompletePopup(*root);
        root->SetActive(true);
        // No popup manager exists in this scene, so the fixture initializes the popup itself.
        popup->Initialize();
        scene.Tick(kFrame);
    }

    // Restarts the clock, so later times count from this showing. A close that returns no values
    // leaves the stored action as it was.
    void Show(const Completion& completion) {
        clock = 0;
        popup->Show(completion.Data(), [this](bool, std::vector<std::any> out) {
            if (!out.empty()) action = std::any_cast<std::string>(out[0]);
        });
    }

    // Runs the frame loop until `seconds` after the showing.
    void RunUntil(float seconds) {
        // Takes an absolute time: RunUntil(2) after RunUntil(0.5) runs 1.5 seconds more, and a
        // time already passed runs nothing. The half frame keeps rounding from adding a tick.
        while (clock + kFrame * 0.5f < seconds) {
            scene.Tick(kFrame);
            clock += kFrame;
        }
    }

    host::Node& Find(const char* name) const { return *popup->GetNode().FindChild(name); }
    GiftBox& Box() const { return *popup->giftBox; }
    float StarAlpha() const { return popup->starEarnedImage->alpha; }
    float StarScale() const { return popup->starEarnedImage->Transform().localScale.x; }
    // The bar shows progress by its width, so tests compare it with WidthFor of a fraction and not
    // with the fraction itself.
    float BarWidth() const { return popup->giftProgressBar->bar->sizeDelta.x; }
    float WidthFor(float progress) const { return popup->giftProgressBar->WidthFor(progress); }
    // A playing sound is recognised by the node named after its id.
    bool SoundPlaying() const { return scene.FindNode("sound_gift-awarded") != nullptr; }
};

TEST_F(LevelCompleteFixture, TextsAndStarFollowTheResult) {
    struct Case {
        const char* name;
        int moves;
        bool earned;
        bool hadStar;
        float starAlpha;
        const char* info;  // nullptr: the message is hidden
    };
    // A star earned now starts invisible and fades in, one already held is visible at once without
    // a message, and a missed one stays invisible. The 9 moves are two over the allowed 7.
    const Case cases[] = {
        {"earned now", 7, true, false, 0, "You earned +1 star!"},
        {"missed", 9, false, false, 0,
         "Complete the level in <color=#FFC83D>7</color> moves to earn a star!"},
        {"replay with star", 7, true, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Completion completion;
        completion.moves = c.moves;
        completion.earned = c.earned;
        completion.hadStar = c.hadStar;
        Show(completion);
        EXPECT_EQ(popup->numMovesText->text,
                  "You completed the level in <color=#FFC83D>" + std::to_string(c.moves) + "</color> moves!");
        // An earned star starts transparent and enlarged (start on first frame).
        EXPECT_FLOAT_EQ(StarAlpha(), c.starAlpha);
        EXPECT_EQ(popup->starInfoText->GetNode().ActiveSelf(), c.info != nullptr);
        if (c.info != nullptr) {
            EXPECT_EQ(popup->starInfoText->text, c.info);
        }
        // Two seconds are enough for the popup and the star to finish.
        RunUntil(2);
        EXPECT_FLOAT_EQ(StarAlpha(), c.earned || c.hadStar ? 1 : 0);
        EXPECT_FLOAT_EQ(StarScale(), 1);
        popup->Hide(true);
        // One more second lets the closing finish before the next case shows the popup again.
        RunUntil(3);
    }
}

TEST_F(LevelCompleteFixture, AnEarnedStarWaitsForThePopupThenFadesInAndShrinks) {
    Show(Completion{});
    EXPECT_FLOAT_EQ(StarScale(), 1.5f);
    // One frame before the popup's own motion ends, the star must not have started.
    RunUntil(popup->animDuration - kFrame);
    EXPECT_FLOAT_EQ(StarAlpha(), 0);
    EXPECT_FLOAT_EQ(StarScale(), 1.5f);
    // 0.4 seconds into the star's 0.75, so alpha and scale lie between their end values.
    RunUntil(popup->animDuration + 0.4f);
    EXPECT_GT(StarAlpha(), 0);
    EXPECT_LT(StarAlpha(), 1);
    EXPECT_LT(StarScale(), 1.5f);
    // Two frames to spare, as 0.75 is not a whole number of frames.
    RunUntil(popup->animDuration + 0.75f + 2 * kFrame);
    EXPECT_FLOAT_EQ(StarAlpha(), 1);
    EXPECT_FLOAT_EQ(StarScale(), 1);
}

TEST_F(LevelCompleteFixture, GiftProgressTable) {
    struct Case {
        const char* name;
        bool advanced;
        bool gift;
        int before;
        int after;
        const char* text;
        float from;
        float to;
    };
    // The replay row has before at 11 and after at 4: without an advance the bar shows before and
    // stays there, so an old level cannot pull it back. At level 25 the bar shows a full 25 / 25
    // and does not start over at 0.
    const Case cases[] = {
        {"first completion of level 10", true, false, 9, 10, "10 / 25", 9.0f / 25, 10.0f / 25},
        {"first completion of level 25", true, true, 24, 25, "25 / 25", 24.0f / 25, 1},
        {"replay of level 4 after level 11", false, false, 11, 4, "11 / 25", 11.0f / 25, 11.0f / 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Completion completion;
        // Without an earned star the bar has no star animation to wait for.
        completion.earned = false;
        completion.moves = 9;
        completion.advanced = c.advanced;
        completion.gift = c.gift;
        completion.before = c.before;
        completion.after = c.after;
        Show(completion);
        EXPECT_EQ(popup->giftProgressText->text, c.text);
        // Without a star to show the bar waits for the popup plus a quarter second.
        const float delay = popup->animDuration + 0.25f;
        RunUntil(delay - kFrame);
        EXPECT_FLOAT_EQ(BarWidth(), WidthFor(c.from));
        RunUntil(delay + 0.25f);
        if (c.advanced) {
            EXPECT_NEAR(BarWidth(), (WidthFor(c.from) + WidthFor(c.to)) / 2, WidthFor(0.03f));
        }
        // The bar takes 0.5 seconds; the extra frame covers the one on which it starts.
        RunUntil(delay + 0.5f + kFrame);
        EXPECT_FLOAT_EQ(BarWidth(), WidthFor(c.to));
        // A nonzero id means the gift sequence is running, which must be so only in the row that
        // reaches the gift.
        EXPECT_EQ(popup->giveGiftAnimRoutine.id != 0, c.gift);
        popup->Hide(true);
        RunUntil(1.5f);
        RunUntil(3);
    }
}

TEST_F(LevelCompleteFixture, AStarAddsItsAnimationToTheBarsDelay) {
    Completion completion;
    completion.before = 9;
    completion.after = 10;
    Show(completion);
    // The star's 0.75 comes on top of the popup's motion and the quarter second. Until then the
    // bar stays at 9/25 = 0.36, and half a second later it stands at 0.4.
    const float delay = 0.75f + popup->animDuration + 0.25f;
    RunUntil(delay - kFrame);
    EXPECT_FLOAT_EQ(BarWidth(), WidthFor(9.0f / 25));
    RunUntil(delay + 0.5f + kFrame);
    EXPECT_FLOAT_EQ(BarWidth(), WidthFor(10.0f / 25));
}

TEST_F(LevelCompleteFixture, TheLastLevelOffersTheWayBackInsteadOfTheNextLevel) {
    for (bool isLast : {false, true}) {
        Completion completion;
        completion.isLast = isLast;
        Show(completion);
        // Exactly one of the two buttons is active in either case.
        EXPECT_EQ(popup->nextLevelButton->ActiveSelf(), !isLast);
        EXPECT_EQ(popup->backToMenuButton->ActiveSelf(), isLast);
        popup->Hide(true);
        RunUntil(1);
    }
}

TEST_F(LevelCompleteFixture, EachButtonClosesWithItsAction) {
    struct Case {
        const char* button;
        const char* action;
        bool isLast;
    };
    // Two buttons lead back to the bundle list. The more_packs_button row is the one shown with
    // isLast set.
    for (Case c : {Case{"next_level", "next_level", false}, Case{"replay", "replay", false},
                   Case{"back_to_level_list", "back_to_level_list", false},
                   Case{"back_to_bundle_list", "back_to_bundle_list", false},
                   Case{"more_packs_button", "back_to_bundle_list", true}}) {
        Completion completion;
        completion.isLast = c.isLast;
        Show(completion);
        RunUntil(0.5f);
        // Clears the previous row's action, so a button that reports nothing cannot pass on an old
        // value.
        action.reset();
        Find(c.button).GetComponent<host::Button>()->onClick.Invoke();
        // No frame has run since the press: the action arrives at once, while the popup is only
        // beginning to close.
        EXPECT_EQ(action, c.action) << c.button;
        EXPECT_EQ(popup->CurrentState(), Popup::State::Hidding);
        RunUntil(1.5f);
    }
}

TEST_F(LevelCompleteFixture, TheGiftOpensInItsPhases) {
    Completion completion;
    completion.earned = false;
    completion.moves = 9;
    completion.gift = true;
    completion.before = 24;
    completion.after = 25;
    Show(completion);
    host::Node& overlay = popup->giftAnimContainer->GetNode();
    // Remembers the box's home before the sequence moves the box under the overlay.
    host::Node& slot = *Box().GetNode().Parent();
    // delay = animDuration + 0.25; the gift starts after the bar's 0.5 and a further 0.25.
    const float start = popup->animDuration + 0.25f + 0.5f + 0.25f;
    // Every wait for a tween ends on the frame after it, so the phases drift by a frame each.
    const float slack = 2 * kFrame;
    // Later phases have passed more waits, so they get 0.12 seconds of tolerance where the early
    // ones get 0.04.
    const float late = 6 * kFrame;

    RunUntil(start - slack);
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_FALSE(SoundPlaying());
    RunUntil(start + slack);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_TRUE(SoundPlaying());
    // The box is moved under the overlay for its flight, so it is drawn with it and fades with it.
    EXPECT_EQ(Box().GetNode().Parent(), &overlay);

    // The flight: a second to the middle of the overlay at full size.
    RunUntil(start + 1 + slack);
    EXPECT_NEAR(Box().Transform().anchoredPosition.x, 0, 0.01f);
    EXPECT_NEAR(Box().Transform().anchoredPosition.y, 0, 0.01f);
    EXPECT_FLOAT_EQ(Box().Transform().localScale.x, 1);
    EXPECT_TRUE(Box().giftTop->GetNode().ActiveSelf());

    // A pause of 0.5, then the lid lifts for 0.5.
    RunUntil(start + 1.5f - slack);
    EXPECT_FLOAT_EQ(Box().giftTop->alpha, 1);
    RunUntil(start + 2 + late);
    EXPECT_FALSE(Box().giftTop->GetNode().ActiveSelf());
    EXPECT_TRUE(Box().giftContainer->GetNode().ActiveSelf());

    // The contents rise; 0.15 later the body fades for 0.5.
    RunUntil(start + 2.15f + 0.5f + late);
    EXPECT_FALSE(Box().giftBase->GetNode().ActiveSelf());
    EXPECT_NEAR(Box().giftContainer->Transform().anchoredPosition.y, 300, 0.01f);

    // A pause of 1 second, then the overlay fades out over 0.5 and goes.
    RunUntil(start + 2.65f + 1 - slack);
    EXPECT_FLOAT_EQ(popup->giftAnimContainer->alpha, 1);
    // 0.25 seconds into the overlay's 0.5 second fade.
    RunUntil(start + 2.65f + 1.25f);
    EXPECT_LT(popup->giftAnimContainer->alpha, 1);
    RunUntil(start + 2.65f + 1.5f + late);
    EXPECT_FALSE(overlay.ActiveSelf());
    // Once hidden, the overlay gets its full alpha back; otherwise the next gift would play
    // unseen.
    EXPECT_FLOAT_EQ(popup->giftAnimContainer->alpha, 1);
    EXPECT_EQ(popup->giveGiftAnimRoutine.id, 0u);

    // The next showing puts the box back in its slot, closed.
    popup->Hide(true);
    RunUntil(start + 5);
    // This showing has no gift, so the box has to be put back on every showing and not just before
    // a new gift.
    Show(Completion{});
    EXPECT_EQ(Box().GetNode().Parent(), &slot);
    EXPECT_EQ(Box().Transform().localScale, Box().originalScale);
    EXPECT_FLOAT_EQ(Box().Transform().anchoredPosition.x, Box().originalPosition.x);
    EXPECT_TRUE(Box().giftTop->GetNode().ActiveSelf());
    EXPECT_TRUE(Box().giftBase->GetNode().ActiveSelf());
    EXPECT_FALSE(Box().giftContainer->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(Box().giftTop->Transform().anchoredPosition.y, 0);
}

TEST_F(LevelCompleteFixture, ClosingDuringTheGiftLeavesNothingBehind) {
    Completion completion;
    // The star is earned here as well, so the gift starts 0.75 seconds later than in the test
    // above.
    completion.gift = true;
    completion.before = 24;
    completion.after = 25;
    Show(completion);
    RunUntil(3.5f);  // the box is in the overlay, flying
    ASSERT_TRUE(popup->giftAnimContainer->GetNode().ActiveSelf());
    // Closes in the middle of the sequence, before its own ending could put the overlay and the
    // box back.
    popup->HideWithAction("next_level");
    RunUntil(4.5f);

    Show(Completion{});
    EXPECT_FALSE(popup->giftAnimContainer->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(popup->giftAnimContainer->alpha, 1);
    // The box must have left the overlay, or it would stay hidden along with it.
    EXPECT_NE(Box().GetNode().Parent(), &popup->giftAnimContainer->GetNode());
    EXPECT_EQ(popup->giveGiftAnimRoutine.id, 0u);
    // Runs well past the old sequence's remaining steps, so one that was still alive would have
    // time to show itself.
    RunUntil(8);
    EXPECT_FALSE(popup->giftAnimContainer->GetNode().ActiveSelf());
}

TEST_F(LevelCompleteFixture, TheStarRuleIsSaidOnceOnTheFirstShowingThatWithholdsAStar) {
    // The popup is not handed this object; it only has to be in the scene. The other tests run
    // without one.
    auto* preferences = scene.CreateNode("preferences")->AddComponent<Preferences>();
    auto ruleShown = [&] { return popup->starRuleText->GetNode().ActiveSelf(); };
    struct Step {
        const char* name;
        int moves;
        bool earned;
        bool hadStar;
        bool told;
    };
    // The order matters, as all steps share one Preferences. The first two must not use up the
    // message, the third shows it, and the fourth differs from the third only in that it has been
    // told already.
    const Step steps[] = {
        {"a star earned says nothing", 7, true, false, false},
        {"a replay of a starred level says nothing", 9, false, true, false},
        {"the first star withheld says it", 9, false, false, true},
        {"the next one does not", 9, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Completion completion;
        completion.moves = step.moves;
        completion.earned = step.earned;
        completion.hadStar = step.hadStar;
        Show(completion);
        EXPECT_EQ(ruleShown(), step.told);
        RunUntil(2);
        popup->Hide(true);
        RunUntil(3);
    }
    EXPECT_TRUE(preferences->StarRuleTold());
    // Looks for a part of the sentence, so the rest of the wording can change freely.
    EXPECT_NE(std::string(popup->starRuleText->text).find("moves than the level has lines"),
              std::string::npos);
}

}  // namespace
}  // namespace Larkspur::Tanglewire
