/*
 * Exercises the tween component frame by frame. A factory call makes or reuses the record for one
 * property of a node, Play starts it at once or after its delay, and scene ticks advance it and
 * write the value. A run that ends without looping fires its callback; a record made by a factory
 * is then removed, while one added by hand stays. The fixture's scene is the clock, so values
 * change in a tick, apart from a first value that Play can be told to apply.
 */
#include "framework/animation/UIAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/animation/Easing.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "support/LogCapture.h"

namespace Larkspur {
namespace {

using Type = UIAnimation::Type;

// One node with every kind of target a tween can drive.
struct TweenFixture : ::testing::Test {
    // Must stay first: members are initialised in this order, and the ones below are obtained
    // through the scene.
    host::Scene scene;
    host::Node* node = scene.CreateNode("target");
    host::RectTransform* rt = &node->Transform();
    host::CanvasGroup* group = node->AddComponent<host::CanvasGroup>();
    host::Image* image = node->AddComponent<host::Image>();

    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
};

// The points lie on t^3 for EaseIn and 1 - (1 - t)^3 for EaseOut: at 0.25 that is 0.015625 and 1 -
// 0.421875 = 0.578125.
TEST(EasingTest, FormulasMatchAtKnownPoints) {
    struct Case {
        float t, in, out;
    };
    for (Case c :
         {Case{0, 0, 0}, Case{0.5f, 0.125f, 0.875f}, Case{1, 1, 1}, Case{0.25f, 0.015625f, 0.578125f}}) {
        EXPECT_FLOAT_EQ(EaseIn(c.t), c.in) << c.t;
        EXPECT_FLOAT_EQ(EaseOut(c.t), c.out) << c.t;
    }
}

// The form without a start value begins from the current one, here 3. With no duration, the first
// tick writes 40, fires the callback once with the node, and has removed the record when it
// returns.
TEST_F(TweenFixture, ZeroDurationEndsOnFirstFrameWithEndValueAndRemovesItself) {
    rt->anchoredPosition.x = 3;
    UIAnimation* anim = UIAnimation::PositionX(rt, 40, 0);
    int finished = 0;
    host::Node* finishedWith = nullptr;
    anim->OnAnimationFinished.Add([&](host::Node* n) {
        ++finished;
        finishedWith = n;
    });
    anim->Play();
    EXPECT_EQ(rt->anchoredPosition.x, 3);  // nothing moves before the frame
    scene.Tick(0.016f);
    EXPECT_EQ(rt->anchoredPosition.x, 40);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedWith, node);
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::PositionX), nullptr);
}

// The end value is the style's value at full time, which need not be toValue: the custom curve
// ends at 0.75, so 0 to 10 ends at 7.5. Three frames reach 0.9 s, where EaseOut is at 9.99, still
// short of its end.
TEST_F(TweenFixture, FrameThatPassesTheDurationWritesExactlyTheEndValue) {
    struct Case {
        UIAnimation::Style style;
        float expectedEnd;
    };
    const host::Curve curve({{0, 0, 0, 0}, {1, 0.75f, 0, 0}});  // ends off 1 on purpose
    for (Case c : {Case{UIAnimation::Style::Linear, 10}, Case{UIAnimation::Style::EaseIn, 10},
                   Case{UIAnimation::Style::EaseOut, 10}, Case{UIAnimation::Style::Custom, 7.5f}}) {
        UIAnimation* anim = UIAnimation::Width(rt, 0, 10, 1);
        anim->style = c.style;
        anim->animationCurve = curve;
        anim->Play();
        Run(3, 0.3f);
        EXPECT_LT(rt->sizeDelta.x, c.expectedEnd) << static_cast<int>(c.style);
        scene.Tick(0.3f);  // 1.2 s: the overshoot of time is not applied
        EXPECT_FLOAT_EQ(rt->sizeDelta.x, c.expectedEnd) << static_cast<int>(c.style);
        // With the record gone, the next style gets a new one instead of this one with its old
        // settings.
        EXPECT_EQ(UIAnimation::GetAnimation(node, Type::Width), nullptr);
    }
}

// The peak gives 15 for a run from 0 to 10. Colour runs from 0 to 1 and is held at 1, which its
// reader scales to 10; an overshoot there would read 15 too.
TEST_F(TweenFixture, CustomCurveOvershootsEveryTypeButColour) {
    // 1.5 at the middle of the run: half a run in, the value is 150% of the way.
    const host::Curve overshoot({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    struct Case {
        Type type;
        std::function<UIAnimation*()> make;
        std::function<float()> read;
    };
    const std::vector<Case> cases = {
        {Type::PositionX, [&] { return UIAnimation::PositionX(rt, 0, 10, 1); },
         [&] { return rt->anchoredPosition.x; }},
        {Type::PositionY, [&] { return UIAnimation::PositionY(rt, 0, 10, 1); },
         [&] { return rt->anchoredPosition.y; }},
        {Type::ScaleX, [&] { return UIAnimation::ScaleX(rt, 0, 10, 1); }, [&] { return rt->localScale.x; }},
        {Type::ScaleY, [&] { return UIAnimation::ScaleY(rt, 0, 10, 1); }, [&] { return rt->localScale.y; }},
        {Type::RotationZ, [&] { return UIAnimation::RotationZ(rt, 0, 10, 1); },
         [&] { return rt->localEulerAngles.z; }},
        {Type::Width, [&] { return UIAnimation::Width(rt, 0, 10, 1); }, [&] { return rt->sizeDelta.x; }},
        {Type::Height, [&] { return UIAnimation::Height(rt, 0, 10, 1); }, [&] { return rt->sizeDelta.y; }},
        {Type::Alpha, [&] { return UIAnimation::Alpha(group, 0, 10, 1); }, [&] { return group->alpha; }},
        {Type::Color,
         [&] { return UIAnimation::Color(image, host::Color(0, 0, 0, 0), host::Color(1, 1, 1, 1), 1); },
         [&] { return image->color.r * 10; }},
    };
    for (const Case& c : cases) {
        UIAnimation* anim = c.make();
        anim->style = UIAnimation::Style::Custom;
        anim->animationCurve = overshoot;
        anim->Play();
        scene.Tick(0.5f);
        EXPECT_FLOAT_EQ(c.read(), c.type == Type::Color ? 10 : 15) << static_cast<int>(c.type);
        scene.Tick(0.5f);
        EXPECT_FLOAT_EQ(c.read(), 10) << static_cast<int>(c.type);
    }
    // The other axes are left alone.
    EXPECT_EQ(rt->localScale.z, 1);
    EXPECT_EQ(rt->localEulerAngles.x, 0);
}

// A leg lasts two frames, hence 5, 10, 5, 0. With the delay, each leg first spends one frame
// waiting: 0, then 5 and 10, then 10 again before the way back.
TEST_F(TweenFixture, ReverseLoopPingPongsForeverAndWaitsTheDelayOnEveryLeg) {
    rt->anchoredPosition.x = 0;
    UIAnimation* anim = UIAnimation::PositionX(rt, 10, 1);  // first leg starts from the current value
    anim->loopType = UIAnimation::LoopType::Reverse;
    anim->Play();
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        scene.Tick(0.5f);
        seen.push_back(rt->anchoredPosition.x);
    }
    EXPECT_EQ(seen, (std::vector<float>{5, 10, 5, 0, 5, 10, 5, 0}));
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::PositionX), anim);  // loops are never removed

    // Stop comes first because a delayed Play on a running record lets the old run go on. The
    // value is back at 0 here, so the new first leg again covers 0 to 10.
    anim->Stop();
    anim->startDelay = 0.5f;
    anim->Play();  // from 0 to 10 again, after the delay
    seen.clear();
    for (int i = 0; i < 8; ++i) {
        scene.Tick(0.5f);
        seen.push_back(rt->anchoredPosition.x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 5, 10, 10, 5, 0, 0, 5}));
}

// Each cycle takes its start value anew. From a fixed 0, the second cycle is at 5 after half a
// second; from the current value it runs from 10 to 10 and stands still, although it is still
// playing.
TEST_F(TweenFixture, RepeatRestartsFromTheStartAndHoldsStillWhenStartingFromCurrent) {
    struct Case {
        bool fromCurrent;
        float afterHalfOfSecondCycle;
    };
    for (Case c : {Case{false, 5}, Case{true, 10}}) {
        rt->anchoredPosition.y = 0;
        UIAnimation* anim =
            c.fromCurrent ? UIAnimation::PositionY(rt, 10, 1) : UIAnimation::PositionY(rt, 0, 10, 1);
        anim->loopType = UIAnimation::LoopType::Repeat;
        anim->Play();
        scene.Tick(1);
        EXPECT_EQ(rt->anchoredPosition.y, 10);
        scene.Tick(0.5f);
        EXPECT_EQ(rt->anchoredPosition.y, c.afterHalfOfSecondCycle) << c.fromCurrent;
        EXPECT_TRUE(anim->IsPlaying());
        // A repeating tween does not end by itself. The empty tick completes its removal before
        // the next case uses the same property.
        UIAnimation::DestroyAllAnimations(node);
        scene.Tick(0);
    }
}

// A factory call on a property with a live record returns that record with the new values but the
// old style, id and callbacks. Code that depends on one of these has to set it after the call.
TEST_F(TweenFixture, FactoryReusesTheLiveRecordWithItsOldSettings) {
    UIAnimation* first = UIAnimation::PositionX(rt, 0, 100, 1);
    first->style = UIAnimation::Style::EaseIn;
    first->loopType = UIAnimation::LoopType::None;
    first->id = "slide";
    int oldCallbacks = 0;
    first->OnAnimationFinished.Add([&](host::Node*) { ++oldCallbacks; });
    first->Play();
    scene.Tick(0.5f);
    // EaseIn(0.5) is 0.125, and 12.5 becomes the start of the second run.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 12.5f);

    UIAnimation* second = UIAnimation::PositionX(rt, 50, 1);
    ASSERT_EQ(second, first);
    EXPECT_TRUE(second->useCurrentFrom);
    EXPECT_EQ(second->style, UIAnimation::Style::EaseIn);
    EXPECT_EQ(second->id, "slide");
    second->Play();
    scene.Tick(0.5f);  // restarted at 0: from 12.5 towards 50, eased in
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 12.5f + 37.5f * 0.125f);
    scene.Tick(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50);
    // The restart cut the first run short, so that run never reported an end.
    EXPECT_EQ(oldCallbacks, 1);  // the inherited callback fires for the new run

    // Another property on the same node has its own record.
    EXPECT_NE(UIAnimation::Height(rt, 5, 1), UIAnimation::Width(rt, 5, 1));
}

// Removal takes two steps: isDestroyed is set at once, and the component leaves the node when the
// frame ends. In between, GetAnimation can return a record that is already given up, so check
// isDestroyed before using it; the factory does not reuse such a record.
TEST_F(TweenFixture, RemovedRecordIsNeverReusedButAnswersLookupsUntilTheFrameEnds) {
    UIAnimation* old = UIAnimation::ScaleX(rt, 0, 2, 1);
    UIAnimation::DestroyAllAnimations(node);
    EXPECT_TRUE(old->isDestroyed);
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::ScaleX), old);
    UIAnimation* fresh = UIAnimation::ScaleX(rt, 0, 2, 1);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->isDestroyed);
    scene.Tick(0.1f);
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::ScaleX), fresh);
}

// The finished record is no longer reusable when its callback runs. Reusing it would lose the new
// run to the removal and carry over this callback, which starts another tween each time it fires.
TEST_F(TweenFixture, FinishedCallbackThatTweensTheSamePropertyGetsAFreshRecord) {
    UIAnimation* first = UIAnimation::Height(rt, 0, 10, 0.5f);
    UIAnimation* second = nullptr;
    first->OnAnimationFinished.Add([&](host::Node*) {
        second = UIAnimation::Height(rt, 10, 0, 0.5f);
        second->Play();
    });
    first->Play();
    scene.Tick(0.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->OnAnimationFinished.Empty());
    scene.Tick(0.25f);  // the new record starts with the next frame
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 5);
}

// Play with a delay does not interrupt a running tween: the elapsed 0.5 s stays and only the new
// values are taken up. At 0.75 s that gives 0.75 * 20 = 15. The end of the run removes the record
// and the start waiting on it.
TEST_F(TweenFixture, DelayedStartOnARunningRecordIsDroppedWhenTheRunEndsFirst) {
    UIAnimation* anim = UIAnimation::PositionX(rt, 0, 10, 1);
    anim->Play();
    scene.Tick(0.5f);
    EXPECT_EQ(rt->anchoredPosition.x, 5);

    UIAnimation* again = UIAnimation::PositionX(rt, 0, 20, 1);
    ASSERT_EQ(again, anim);
    again->startDelay = 2;
    again->Play();
    EXPECT_TRUE(anim->IsPlaying());  // the current run goes on, with the new values
    scene.Tick(0.25f);
    EXPECT_EQ(rt->anchoredPosition.x, 15);
    scene.Tick(0.25f);
    EXPECT_EQ(rt->anchoredPosition.x, 20);
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::PositionX), nullptr);
    Run(12, 0.25f);  // well past the delay: nothing starts again
    EXPECT_EQ(rt->anchoredPosition.x, 20);
    // The wait is a scene routine; a count of 0 shows it was dropped, not left to fire later.
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

// Stop acts on the current run only: the value holds at 45 and the record can be played again. It
// does not cancel a start that waits for its delay; destroying the node's animations does.
TEST_F(TweenFixture, StopFreezesWithoutCallbacksButLeavesAWaitingStart) {
    UIAnimation* anim = UIAnimation::RotationZ(rt, 0, 90, 1);
    int finished = 0;
    anim->OnAnimationFinished.Add([&](host::Node*) { ++finished; });
    anim->Play();
    scene.Tick(0.5f);
    anim->Stop();
    Run(4, 0.5f);
    EXPECT_EQ(rt->localEulerAngles.z, 45);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(UIAnimation::GetAnimation(node, Type::RotationZ), anim);

    anim->startDelay = 0.5f;
    anim->Play();
    anim->Stop();
    scene.Tick(0.5f);  // the delay fires regardless
    EXPECT_TRUE(anim->IsPlaying());
    Run(2, 0.5f);
    EXPECT_EQ(rt->localEulerAngles.z, 90);
    EXPECT_EQ(finished, 1);
}

// With startOnFirstFrame, Play itself writes a value, so the old 5 is not seen before the first
// tick or during a delay. It is the start value 2, or the end value 8 when the duration is 0.
TEST_F(TweenFixture, StartOnFirstFrameAppliesTheStartAtPlay) {
    struct Case {
        float delay, duration, expectedAtPlay;
    };
    for (Case c : {Case{0, 1, 2}, Case{1, 1, 2}, Case{0, 0, 8}}) {
        rt->localScale.y = 5;
        UIAnimation* anim = UIAnimation::ScaleY(rt, 2, 8, c.duration);
        anim->startOnFirstFrame = true;
        anim->startDelay = c.delay;
        anim->Play();
        EXPECT_EQ(rt->localScale.y, c.expectedAtPlay) << c.delay << " " << c.duration;
        UIAnimation::DestroyAllAnimations(node);
        scene.Tick(0);
    }
}

TEST_F(TweenFixture, DesignTimeRecordsPlayOnStartStayAndAnswerToTheirId) {
    // Inactive until the fields and the callback are set, so the component cannot start half
    // configured.
    host::Node* placed = scene.CreateNode("placed", nullptr, false);
    auto* blink = placed->AddComponent<UIAnimation>();
    blink->id = "intro";
    blink->type = Type::PositionY;
    blink->fromValue = 0;
    blink->toValue = 4;
    blink->duration = 1;
    blink->playOnStart = true;
    auto* grow = placed->AddComponent<UIAnimation>();
    grow->id = "intro";
    grow->type = Type::Width;
    grow->toValue = 300;
    grow->duration = 1;
    auto* other = placed->AddComponent<UIAnimation>();
    other->id = "outro";
    other->type = Type::Height;
    other->duration = 1;
    int finished = 0;
    blink->OnAnimationFinished.Add([&](host::Node*) { ++finished; });
    placed->SetActive(true);

    scene.Tick(1);  // starts, then runs a whole second in the same frame
    EXPECT_EQ(placed->Transform().anchoredPosition.y, 4);
    EXPECT_EQ(finished, 1);
    scene.Tick(0);
    EXPECT_EQ(UIAnimation::GetAnimation(placed, Type::PositionY), blink);  // not removed

    // An id may be shared and so names a group; matches come back in the order the components were
    // added.
    EXPECT_EQ(UIAnimation::GetAnimationsById(placed, "intro"), (std::vector<UIAnimation*>{blink, grow}));
    UIAnimation::PlayAllById(placed, "intro");
    EXPECT_TRUE(blink->IsPlaying());
    EXPECT_TRUE(grow->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    UIAnimation::StopAllById(placed, "intro");
    EXPECT_FALSE(blink->IsPlaying());
    EXPECT_FALSE(grow->IsPlaying());

    // Removal takes design-time records too, and with them a start that waits.
    other->startDelay = 0.5f;
    other->Play();
    UIAnimation::DestroyAllAnimations(placed);
    scene.Tick(1);
    EXPECT_TRUE(UIAnimation::GetAnimationsById(placed, "intro").empty());
    EXPECT_EQ(UIAnimation::GetAnimation(placed, Type::Height), nullptr);
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

// The 1 s covers two fades of 0.5 s, both eased out. Halfway through the first, EaseOut(0.5) =
// 0.875 leaves an alpha of 0.125. The text changes at alpha 0, where it cannot be seen, and the
// second fade ends on the original colour.
TEST_F(TweenFixture, SwapTextFadesOutSwapsAtHalfTimeAndFadesBackIn) {
    host::Node* label = scene.CreateNode("header");
    auto* text = label->AddComponent<host::Text>();
    text->text = "LEVEL 1";
    text->color = host::Color(0.2f, 0.4f, 0.6f, 1);
    UIAnimation::SwapText(text, "LEVEL 2", 1);

    scene.Tick(0.25f);
    EXPECT_EQ(text->text, "LEVEL 1");
    EXPECT_FLOAT_EQ(text->color.a, 1 - EaseOut(0.5f));
    scene.Tick(0.25f);
    EXPECT_EQ(text->text, "LEVEL 2");
    EXPECT_EQ(text->color.a, 0);
    scene.Tick(0.25f);
    EXPECT_FLOAT_EQ(text->color.a, EaseOut(0.5f));
    scene.Tick(0.25f);
    EXPECT_EQ(text->color, host::Color(0.2f, 0.4f, 0.6f, 1));
    scene.Tick(0);
    EXPECT_EQ(UIAnimation::GetAnimation(label, Type::Color), nullptr);
}

// A record added directly may lack the component its type drives. startOnFirstFrame is on because
// it needs the target as well, and that must not add a second error.
TEST_F(TweenFixture, PlayWithoutItsTargetLogsOneErrorAndDoesNotStart) {
    struct Case {
        Type type;
        const char* line;
    };
    host::Node* bare = scene.CreateNode("bare");
    for (Case c :
         {Case{Type::Color,
               "[UIAnimation] Cannot play Color animation: the object 'bare' has no Graphic component"},
          Case{
              Type::Alpha,
              "[UIAnimation] Cannot play Alpha animation: the object 'bare' has no CanvasGroup component"}}) {
        testsupport::LogCapture log;
        auto* anim = bare->AddComponent<UIAnimation>();
        anim->type = c.type;
        anim->duration = 1;
        anim->startOnFirstFrame = true;
        anim->Play();
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.line}));
        EXPECT_FALSE(anim->IsPlaying());
    }
    // Transform types need nothing beyond the node.
    testsupport::LogCapture log;
    for (Type t : {Type::ScaleX, Type::ScaleY, Type::RotationZ, Type::PositionX, Type::Width}) {
        auto* anim = bare->AddComponent<UIAnimation>();
        anim->type = t;
        anim->Play();
        EXPECT_TRUE(anim->IsPlaying());
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The factories return null here, so a caller that goes straight on to Play() or a setting must be
// sure of its target.
TEST_F(TweenFixture, NullTargetsAreLoggedAndMakeNothing) {
    testsupport::LogCapture log;
    EXPECT_EQ(UIAnimation::PositionX(nullptr, 1, 1), nullptr);
    EXPECT_EQ(UIAnimation::Alpha(nullptr, 0, 1, 1), nullptr);
    EXPECT_EQ(UIAnimation::Color(nullptr, host::Color::White(), 1), nullptr);
    UIAnimation::SwapText(nullptr, "x", 1);
    EXPECT_EQ(
        log.Texts(host::LogLevel::Error),
        (std::vector<std::string>{"[UIAnimation] PositionX was given no target; no animation was made",
                                  "[UIAnimation] Alpha was given no target; no animation was made",
                                  "[UIAnimation] Color was given no target; no animation was made",
                                  "[UIAnimation] SwapText was given no target; no animation was made"}));
}

}  // namespace
}  // namespace Larkspur
