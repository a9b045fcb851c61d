/*
 * Checks how a bar turns progress into a width and a ring turns it into two rotations. The bar
 * acts at the end of a frame or over a delay and a run, so its tests tick the scene before they
 * check; the ring's angles are read straight after the call.
 */
#include <gtest/gtest.h>

#include "framework/animation/UIAnimation.h"
#include "framework/widgets/ProgressBar.h"
#include "framework/widgets/ProgressRing.h"
#include "host/scene/Scene.h"

namespace Larkspur {
namespace {

// A 400-wide fill area with its fill bar anchored at the left.
struct BarFixture : ::testing::Test {
    host::Scene scene;
    ProgressBar* bar = nullptr;

    BarFixture() {
        host::Node* area = scene.CreateNode("bar_fill_area");
        area->Transform().sizeDelta = {400, 24};
        host::Node* fill = area->CreateChild("bar");
        // The starting width of 10 matches no expected progress width, so an untouched bar is easy
        // to tell.
        fill->Transform().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {10, 24});
        bar = area->AddComponent<ProgressBar>();
        bar->barFillArea = &area->Transform();
        bar->bar = &fill->Transform();
    }
    float Width() const { return bar->bar->sizeDelta.x; }
};

TEST_F(BarFixture, ProgressIsAppliedAtTheEndOfTheFrameUnclamped) {
    struct Case {
        float progress, width;
    };
    // The widths follow 60 + 340 * progress: 0.5 gives 230, and 1.2 gives 468, wider than the
    // area.
    for (Case c : {Case{0, 60}, Case{0.5f, 230}, Case{1, 400}, Case{1.2f, 468}}) {
        bar->SetProgress(c.progress);
        scene.Tick(0.1f);
        EXPECT_FLOAT_EQ(Width(), c.width) << "progress " << c.progress;
        EXPECT_FLOAT_EQ(bar->bar->sizeDelta.y, 24);
    }
}

TEST_F(BarFixture, ProgressWaitsForTheFrameEndAndTwoCallsApplyInOrder) {
    bar->SetProgress(0.5f);
    bar->SetProgress(1);
    EXPECT_FLOAT_EQ(Width(), 10);  // nothing yet
    scene.Tick(0.1f);
    EXPECT_FLOAT_EQ(Width(), 400);
}

TEST_F(BarFixture, AnimatedProgressJumpsWaitsThenGrowsLinearly) {
    // Left running, this tween would keep pulling the width towards 300 and upset the checks
    // below.
    UIAnimation::Width(bar->bar, 300, 5)->Play();  // a running tween is taken over
    scene.Tick(0.1f);

    bar->SetProgressAnimated(0.2f, 0.6f, 1, 0.5f);
    EXPECT_FLOAT_EQ(Width(), 128);  // W(0.2) at once
    scene.Tick(0.3f);
    EXPECT_FLOAT_EQ(Width(), 128);  // still in the delay
    // 0.6 s have now passed against a 0.5 s delay, but the extra 0.1 s is not credited to the run:
    // 0.5 s later the width is 196, exactly half way.
    scene.Tick(0.3f);
    EXPECT_FLOAT_EQ(Width(), 128);  // the run starts now
    scene.Tick(0.5f);
    EXPECT_NEAR(Width(), 128 + (264 - 128) * 0.5f, 1e-3);
    scene.Tick(0.5f);
    EXPECT_FLOAT_EQ(Width(), 264);  // W(0.6)
    scene.Tick(1);
    EXPECT_FLOAT_EQ(Width(), 264);
}

TEST(ProgressRingTest, HalvesTurnOneAfterTheOther) {
    host::Scene scene;
    host::Node* ring = scene.CreateNode("ring", nullptr, false);
    host::Node* first = ring->CreateChild("first_half");
    host::Node* second = ring->CreateChild("second_half");
    first->Transform().localEulerAngles = {10, 20, 0};
    auto* progress = ring->AddComponent<ProgressRing>();
    progress->firstHalf = first;
    progress->secondHalf = second;
    ring->SetActive(true);
    EXPECT_FLOAT_EQ(first->Transform().localEulerAngles.z, 180);  // empty when it comes alive
    EXPECT_FLOAT_EQ(second->Transform().localEulerAngles.z, 180);

    struct Case {
        float percent, first, second;
    };
    // 180 is an empty half and 0 a full one. At 0.75 the first half is done and the second is half
    // way, at 90. Values are clamped, so -1 acts as 0 and 2 as 1.
    for (Case c : {Case{0.25f, 90, 180}, Case{0.5f, 0, 180}, Case{0.75f, 0, 90}, Case{1, 0, 0},
                   Case{-1, 180, 180}, Case{2, 0, 0}}) {
        progress->SetProgress(c.percent);
        EXPECT_FLOAT_EQ(first->Transform().localEulerAngles.z, c.first) << c.percent;
        EXPECT_FLOAT_EQ(second->Transform().localEulerAngles.z, c.second) << c.percent;
    }
    EXPECT_EQ(first->Transform().localEulerAngles.x, 10);
    EXPECT_EQ(first->Transform().localEulerAngles.y, 20);
}

}  // namespace
}  // namespace Larkspur
