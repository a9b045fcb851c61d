#include "framework/widgets/ToggleSlider.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/widgets/ToggleSliderLayout.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace Larkspur {
namespace {

// A 220 x 100 switch in the middle of a canvas at scale 1: its handle travels from x -60 to +60,
// and the display's centre (540, 960) is the track's centre.
struct ToggleFixture : ::testing::Test {
    host::Scene scene;
    host::PointerRouter router{scene};
    host::Node* canvas = scene.CreateNode("canvas");
    host::Node* node = nullptr;
    ToggleSlider* toggle = nullptr;
    std::vector<bool> heard;

    ToggleFixture() {
        canvas->AddComponent<host::Canvas>();
        node = scene.CreateNode("switch", canvas, false);
        toggle = ToggleSliderLayout::Build(*node);
        toggle->OnValueChanged.Add([this](bool on) { heard.push_back(on); });
    }

    void ComeAlive(bool defaultIsOn, bool follows, float animSpeed) {
        toggle->defaultIsOn = defaultIsOn;
        toggle->handleFollowsMouse = follows;
        toggle->handleAnimSpeed = animSpeed;
        node->SetActive(true);
    }
    void ExpectHandleColor(const host::Color& c) const {
        const host::Color& got = toggle->handleColorGraphic->color;
        EXPECT_NEAR(got.r, c.r, 1e-5);
        EXPECT_NEAR(got.g, c.g, 1e-5);
        EXPECT_NEAR(got.b, c.b, 1e-5);
        EXPECT_NEAR(got.a, c.a, 1e-5);
    }
    static host::Vec2 At(float x) { return {540 + x, 960}; }
    float HandleX() const { return toggle->handle->anchoredPosition.x; }
    float OnAlpha() const { return toggle->onText->color.a; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(0.05f);
    }
};

TEST_F(ToggleFixture, ComesAliveAnnouncingItsDefaultAndNotifiesEverySet) {
    ComeAlive(false, false, 0);
    EXPECT_EQ(heard, std::vector<bool>{false});  // a listener added before it came alive hears it
    EXPECT_FALSE(toggle->IsOn);
    EXPECT_FLOAT_EQ(HandleX(), -60);
    ExpectHandleColor(toggle->handleOffColor);
    EXPECT_EQ(OnAlpha(), 0);
    EXPECT_EQ(toggle->offText->color.a, 1);

    toggle->SetToggle(false, false);  // unchanged, still told
    toggle->Toggle();                 // no slide time: jumps even when asked to animate
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(HandleX(), 60);
    EXPECT_FALSE(toggle->isHandleAnimating);
    ExpectHandleColor(toggle->handleOnColor);
    EXPECT_EQ(OnAlpha(), 1);
}

TEST_F(ToggleFixture, AnimatedToggleSlidesAndTheLookFollowsTheHandle) {
    ComeAlive(true, false, 0.2f);
    toggle->Toggle();
    EXPECT_FALSE(toggle->IsOn);
    EXPECT_TRUE(toggle->isHandleAnimating);
    Run(2);
    float x = HandleX();
    EXPECT_LT(x, 60);
    EXPECT_GT(x, -60);
    EXPECT_NEAR(OnAlpha(), (x + 60) / 120, 1e-4);  // the labels follow the handle mid-slide
    Run(3);
    EXPECT_FLOAT_EQ(HandleX(), -60);
    EXPECT_FALSE(toggle->isHandleAnimating);
    EXPECT_EQ(OnAlpha(), 0);
    ExpectHandleColor(toggle->handleOffColor);
}

TEST_F(ToggleFixture, WithoutFollowingAPressOrDragSwitchesToThatHalfAtOnce) {
    ComeAlive(false, false, 0);
    router.Press(0, At(30));
    EXPECT_TRUE(toggle->IsOn);  // before the finger lifts
    EXPECT_TRUE(toggle->isHandleMoving);
    EXPECT_FLOAT_EQ(HandleX(), 60);
    router.Move(0, At(-20));
    EXPECT_FALSE(toggle->IsOn);
    router.Release(0, At(-20));
    EXPECT_FALSE(toggle->isHandleMoving);
    EXPECT_FALSE(toggle->IsOn);
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
}

TEST_F(ToggleFixture, FollowingTheFingerDecidesOnRelease) {
    ComeAlive(false, true, 0);
    router.Press(0, At(30));
    EXPECT_FLOAT_EQ(HandleX(), 30);
    router.Move(0, At(500));  // clamped to the track
    EXPECT_FLOAT_EQ(HandleX(), 60);
    router.Move(0, At(40));
    EXPECT_FLOAT_EQ(HandleX(), 40);
    EXPECT_FALSE(toggle->IsOn);
    scene.Tick(0.05f);
    EXPECT_NEAR(OnAlpha(), (40.0f + 60) / 120, 1e-4);
    router.Release(0, At(40));
    EXPECT_TRUE(toggle->IsOn);
    EXPECT_FLOAT_EQ(HandleX(), 60);

    // Let go on the side it already is: no change, and the handle returns to its end.
    router.Press(0, At(10));
    router.Move(0, At(25));
    router.Release(0, At(25));
    EXPECT_TRUE(toggle->IsOn);
    EXPECT_FLOAT_EQ(HandleX(), 60);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ToggleFixture, ATapOnTheKnobsOwnHalfChangesNothingAndTheOtherHalfSwitchesAtThePress) {
    ComeAlive(true, false, 0);
    EXPECT_EQ(toggle->handle->GetNode().Name(), "handle");
    router.Press(0, At(60));  // the knob, on the "on" half
    router.Release(0, At(60));
    EXPECT_TRUE(toggle->IsOn);
    router.Press(0, At(-40));
    EXPECT_FALSE(toggle->IsOn);  // at the press
    router.Release(0, At(-40));
    EXPECT_FALSE(toggle->IsOn);  // and the release does not switch back
    router.Press(0, At(-60));    // the knob again, now on the "off" half
    router.Release(0, At(-60));
    EXPECT_FALSE(toggle->IsOn);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Larkspur
