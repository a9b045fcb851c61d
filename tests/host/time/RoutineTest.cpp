/*
 * Tests coroutine routines driven by Scene::Tick, and the evaluation of keyed curves. StartRoutine
 * runs a routine up to its first wait; each Tick then advances game time and resumes the routines
 * whose wait is over. The tests step time by fixed amounts and compare a log or counter after each
 * step. Routines belong to the component that started them and end with it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/time/Curve.h"

namespace {

// Routines are started through a component, so the tests need one with no behaviour of its own.
struct Owner : host::Component {};

// The coroutine keeps only a reference to log, so the vector must outlive the routine.
host::Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await host::NextFrame{};
    log.push_back("inner end");
}

host::Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Awaiting starts Inner at once, in the same call, and holds Outer back until Inner ends.
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await host::WaitForSeconds{0.5f};
    log.push_back("outer after wait");
}

TEST(RoutineTest, RunsAtOnceThenFollowsFramesAndNestedRoutines) {
    host::Scene scene;
    auto* owner = scene.CreateNode("o")->AddComponent<Owner>();
    std::vector<std::string> log;
    auto handle = owner->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // One tick ends Inner's frame wait and lets Outer continue in the same frame, so the 0.5 s
    // wait starts here, at time 0.1.
    scene.Tick(0.1f);
    EXPECT_EQ(log.back(), "outer after inner");
    for (int i = 0; i < 4; ++i) scene.Tick(0.1f);  // 0.4 s of the 0.5 s wait
    EXPECT_EQ(log.back(), "outer after inner");
    EXPECT_TRUE(scene.Routines().IsRunning(handle));
    scene.Tick(0.1f);
    EXPECT_EQ(log.back(), "outer after wait");
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
}

// Counts once on start, before any tick, and then once per frame; it ends only when stopped or
// when its owner goes.
host::Routine CountFrames(int& n) {
    while (true) {
        ++n;
        co_await host::NextFrame{};
    }
}

TEST(RoutineTest, WaitsAreCountedInGameTime) {
    host::Scene scene;
    auto* owner = scene.CreateNode("o")->AddComponent<Owner>();
    bool done = false;
    // The flag is a parameter, not a capture: captures live in the lambda object rather than the
    // coroutine frame, and would dangle if the lambda died before the routine resumed.
    auto wait = [](bool& flag) -> host::Routine {
        co_await host::WaitForSeconds{1.0f};
        flag = true;
    };
    owner->StartRoutine(wait(done));
    // 0.25 is exact in binary, so four steps add up to exactly 1.0 and three leave the wait
    // clearly unfinished.
    scene.Tick(0.25f);
    scene.Tick(0.25f);
    scene.Tick(0.25f);
    EXPECT_FALSE(done);
    scene.Tick(0.25f);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(host::Time::Now(), 1.0);
}

// What a resting frame loop reads: the earliest timed wait, or "now" while any routine needs
// the next frame or polls a condition.
TEST(RoutineTest, NextWakeIsTheEarliestTimedWaitUnlessARoutineNeedsFrames) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    host::Scene scene;
    auto* owner = scene.CreateNode("o")->AddComponent<Owner>();
    auto& routines = scene.Routines();
    // With no routines there is nothing to wake for, which reads as positive infinity.
    EXPECT_EQ(routines.NextWake(), kNever);
    auto sleep = [](float s) -> host::Routine { co_await host::WaitForSeconds{s}; };
    owner->StartRoutine(sleep(2.0f));
    owner->StartRoutine(sleep(0.5f));
    EXPECT_DOUBLE_EQ(routines.NextWake(), host::Time::Now() + 0.5);
    bool ready = false;
    auto poll = [](bool& flag) -> host::Routine { co_await host::WaitUntil{[&flag] { return flag; }}; };
    auto polling = owner->StartRoutine(poll(ready));
    // Negative infinity sorts before any time, so a polling routine outranks both sleeps.
    EXPECT_EQ(routines.NextWake(), -kNever);
    routines.Stop(polling);
    scene.Tick(0.6f);  // the short sleep is over
    // Wake times are absolute game times: the long sleep began at 0, so after 0.6 s the answer is
    // still 2.0, not the remaining 1.4.
    EXPECT_DOUBLE_EQ(routines.NextWake(), 2.0);
}

TEST(RoutineTest, StopByHandleAndEndingWithOwner) {
    host::Scene scene;
    host::Node* node = scene.CreateNode("o");
    auto* owner = node->AddComponent<Owner>();
    int a = 0, b = 0;
    auto ha = owner->StartRoutine(CountFrames(a));
    owner->StartRoutine(CountFrames(b));
    scene.Tick(0.1f);
    owner->StopRoutine(ha);
    scene.Tick(0.1f);
    // a is 1 on start and 2 after the first tick, then stops. b goes on to 3 with the second tick.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    node->SetActive(false);  // deactivating the owner ends its routines
    // Reactivating the node does not bring its routines back, so b stays at 3 through the next
    // tick.
    node->SetActive(true);
    scene.Tick(0.1f);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(scene.Routines().Count(), 0u);
    owner->StartRoutine(CountFrames(b));
    scene.Destroy(node);
    scene.Tick(0.1f);
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST(RoutineTest, EndOfFrameRunsAfterUpdates) {
    host::Scene scene;
    std::vector<std::string> log;
    struct Logger : host::Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update"); }
    };
    auto* c = scene.CreateNode("o")->AddComponent<Logger>();
    c->log = &log;
    auto eof = [](std::vector<std::string>& l) -> host::Routine {
        co_await host::WaitForEndOfFrame{};
        l.push_back("end of frame");
    };
    c->StartRoutine(eof(log));
    scene.Tick(0.1f);
    // The routine was started before the tick, yet it resumes only after Update has run in that
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "end of frame"}));
}

TEST(CurveTest, HermiteSegmentsAndClamping) {
    struct Case {
        float t, expected;
    };
    host::Curve linear = host::Curve::Linear(0, 0, 1, 2);
    // Between the keys (0, 0) and (1, 2) the value is twice the time, so 0.25 gives 0.5. Outside
    // them the nearest end value holds: -1 gives 0 and 3 gives 2.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{1, 2}, Case{3, 2}})
        EXPECT_NEAR(linear.Evaluate(c.t), c.expected, 1e-5) << c.t;
    // With flat tangents the Hermite form is 3t² - 2t³, which gives 0.5 at the middle and 0.028 at
    // 0.1.
    host::Curve ease = host::Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // flat tangents start slow
    // An overshoot: a key above the end value in the middle.
    host::Curve overshoot({{0, 0, 0, 0}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(overshoot.Evaluate(0.7f), 1.1f, 1e-5);
    // 0.8 is a third of the way from the 0.7 key to the last one, so the curve has only fallen
    // from 1.1 to about 1.07.
    EXPECT_GT(overshoot.Evaluate(0.8f), 1.0f);
}

}  // namespace
