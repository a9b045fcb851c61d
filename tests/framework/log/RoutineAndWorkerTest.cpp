/*
 * Covers two helpers that put a node in the scene for as long as their job runs: RoutineStarter
 * for a coroutine and WorkerRunner for a background thread. Scene ticks carry the routine forward
 * and deliver a worker's finished callback on the main thread. The worker itself runs on its own
 * thread, so the tests wait for it before they tick.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/log/RoutineStarter.h"
#include "framework/log/Worker.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"

namespace {

// The coroutine keeps a reference to steps, so the counter must outlive it.
host::Routine TwoSteps(int& steps) {
    ++steps;
    co_await host::WaitForSeconds{0.5f};
    ++steps;
}

TEST(RoutineStarterTest, TheRoutineObjectLivesExactlyAsLongAsTheRoutine) {
    host::Scene scene;
    int steps = 0;
    EXPECT_TRUE(Larkspur::RoutineStarter::Start(TwoSteps(steps)));
    // The part before the first co_await ran inside Start, before any tick.
    EXPECT_EQ(steps, 1);
    ASSERT_NE(scene.FindNode("routine"), nullptr);
    scene.Tick(0.3f);
    EXPECT_NE(scene.FindNode("routine"), nullptr);
    // The total is now 0.6 s, past the 0.5 s wait, so the routine ends and its node goes too.
    scene.Tick(0.3f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scene.FindNode("routine"), nullptr);
}

class CountingWorker : public Larkspur::Worker {
public:
    // Joins here and not in the base, because the thread calls DoWork and uses units, which are
    // gone once this destructor has finished.
    ~CountingWorker() override { StopAndJoin(); }
    std::atomic<int> units{0};
    std::atomic<bool> begun{false};
    std::thread::id stoppedOn;

protected:
    void Begin() override { begun = true; }
    void DoWork() override {
        SetProgress(static_cast<float>(++units));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(WorkerTest, TheFinishedCallbackRunsOnTheMainThreadAfterTheJobStops) {
    host::Scene scene;
    auto worker = std::make_shared<CountingWorker>();
    // Captures a raw pointer: a shared_ptr held by the worker's own callback would keep the worker
    // alive forever.
    worker->OnStopped = [w = worker.get()] { w->stoppedOn = std::this_thread::get_id(); };
    Larkspur::Worker* finished = nullptr;
    std::thread::id finishedOn;
    Larkspur::WorkerRunner::StartWorker(worker, [&](Larkspur::Worker& w) {
        finished = &w;
        finishedOn = std::this_thread::get_id();
    });
    ASSERT_NE(scene.FindNode("worker"), nullptr);

    while (worker->units < 3) std::this_thread::yield();
    EXPECT_TRUE(worker->begun);
    EXPECT_GE(worker->Progress(), 3.0f);
    scene.Tick(0.016f);
    EXPECT_EQ(finished, nullptr);  // still working

    worker->Stop();
    while (!worker->Stopped()) std::this_thread::yield();
    scene.Tick(0.016f);
    EXPECT_EQ(finished, worker.get());
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
    EXPECT_NE(worker->stoppedOn, std::this_thread::get_id());
    EXPECT_EQ(scene.FindNode("worker"), nullptr);
}

std::atomic<int> wakes{0};

TEST(WorkerTest, AStoppingWorkerWakesALoopThatRests) {
    host::Scene scene;
    wakes = 0;
    host::Platform::SetWakeHandler([] { ++wakes; });
    auto worker = std::make_shared<CountingWorker>();
    Larkspur::WorkerRunner::StartWorker(worker, nullptr);
    worker->Stop();
    // The wake comes from the worker's thread just after it says it stopped.
    for (int i = 0; i < 2000 && wakes == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop gives up after 2000 sleeps, so a missing wake fails here instead of hanging.
    EXPECT_GE(wakes.load(), 1);
    // The handler is global, so it is removed before other tests run.
    host::Platform::SetWakeHandler(nullptr);
}

}  // namespace
