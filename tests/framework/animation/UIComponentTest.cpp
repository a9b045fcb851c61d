/*
 * Runs the shake, pulse and twist effects of UIComponent on a bare node and samples its transform
 * as the scene ticks. Each effect runs as a routine whose handle is set while it runs and empty
 * once it has ended. Starting an effect again stops the old routine and stores a new handle. The
 * tests tick by exactly one step's length, so each sample falls on a target value.
 */
#include "framework/animation/UIComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/animation/UIAnimation.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {
namespace {

// Lets the tests see which effects are running.
struct Probe : UIComponent {
    using UIComponent::pulseRoutine_;
    using UIComponent::shakeRoutine_;
    using UIComponent::twistRoutine_;
};

// Members are built in the order they are declared: the node needs the scene, and the probe and
// the transform reference need the node. Keep that order.
struct UIComponentFixture : ::testing::Test {
    host::Scene scene;
    host::Node* node = scene.CreateNode("widget");
    Probe* probe = node->AddComponent<Probe>();
    host::RectTransform& rt = node->Transform();
};

TEST_F(UIComponentFixture, CgAddsOneGroupOnFirstUseAndKeepsIt) {
    EXPECT_EQ(probe->RectT(), &rt);
    EXPECT_EQ(node->GetComponent<host::CanvasGroup>(), nullptr);
    host::CanvasGroup* group = probe->CG();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(probe->CG(), group);
    EXPECT_EQ(node->GetComponents<host::CanvasGroup>().size(), 1u);

    // A group already on the node is taken as it is.
    host::Node* other = scene.CreateNode("other");
    auto* existing = other->AddComponent<host::CanvasGroup>();
    EXPECT_EQ(other->AddComponent<Probe>()->CG(), existing);
}

TEST_F(UIComponentFixture, EffectsStepThroughTheirTargetsAndClearTheirHandles) {
    // Each step lasts 0.25 s; a sample is taken after every step.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<std::string()> sample;
        std::vector<std::string> expected;
        // A pointer to member lets one loop check the handle that belongs to each effect.
        host::RoutineHandle Probe::*handle;
    };
    auto x = [&] { return std::to_string(static_cast<int>(rt.anchoredPosition.x)); };
    auto scale = [&] {
        // Three characters keep one decimal, so 3.000000 reads as 3.0.
        return std::to_string(rt.localScale.x).substr(0, 3) + "," +
               std::to_string(rt.localScale.y).substr(0, 3);
    };
    auto z = [&] { return std::to_string(static_cast<int>(rt.localEulerAngles.z)); };
    const std::vector<Case> cases = {
        {"shake",
         [&] { probe->Shake(100, 3, 10, 0.25f); },
         x,
         {"90", "110", "90", "100"},
         &Probe::shakeRoutine_},
        {"pulse",
         [&] {
             // A pulse of 0.5 s has two halves of 0.25 s, up and back. The peak is the base scale
             // times 1.5, so (2, 1) becomes (3, 1.5), and two pulses give four samples.
             probe->Pulse({2, 1}, 2, 1.5f, 0.5f);
         },
         scale,
         {"3.0,1.5", "2.0,1.0", "3.0,1.5", "2.0,1.0"},
         &Probe::pulseRoutine_},
        {"twist", [&] { probe->Twist(2, 30, 0.25f); }, z, {"-30", "30", "-30", "0"}, &Probe::twistRoutine_},
    };
    for (const Case& c : cases) {
        // This is the base scale the pulse case is told to start from and return to.
        rt.localScale = {2, 1, 1};
        c.start();
        EXPECT_TRUE(probe->*c.handle) << c.name;
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            scene.Tick(0.25f);
            seen.push_back(c.sample());
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_FALSE(probe->*c.handle) << c.name;
        scene.Tick(0.25f);
    }
}

TEST_F(UIComponentFixture, StartingAnEffectAgainReplacesTheRunningOne) {
    probe->Shake(0, 6, 10, 0.25f);
    scene.Tick(0.25f);
    EXPECT_EQ(rt.anchoredPosition.x, -10);
    // Kept by value, because the next call overwrites the member.
    const host::RoutineHandle first = probe->shakeRoutine_;

    probe->Shake(50, 1, 5, 0.25f);
    EXPECT_NE(probe->shakeRoutine_, first);
    EXPECT_FALSE(scene.Routines().IsRunning(first));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        scene.Tick(0.25f);
        seen.push_back(rt.anchoredPosition.x);
    }
    // One swing goes to 50 - 5 and then home to 50. Had the first shake gone on, values around 0
    // would show up here.
    EXPECT_EQ(seen, (std::vector<float>{45, 50, 50, 50}));
    EXPECT_FALSE(probe->shakeRoutine_);

    // Nothing to wait for: the effect ends inside the call and leaves no handle behind.
    probe->Shake(0, 0, 10, 0.25f);
    EXPECT_FALSE(probe->shakeRoutine_);
}

}  // namespace
}  // namespace Larkspur
