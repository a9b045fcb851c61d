/*
 * Checks that actions queued through InvokeOnMainThread, from another thread or from the main one,
 * wait for a scene tick and then run in the order they were queued. CreateInstance must come
 * first, since without a queue the action is dropped and an error is logged.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>
#include <vector>

#include "framework/log/InvokeOnMainThread.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "support/LogCapture.h"

namespace {

using Larkspur::InvokeOnMainThread;

TEST(MainThreadQueueTest, ActionsFromAnotherThreadRunInOrderInOneDrain) {
    host::Scene scene;
    InvokeOnMainThread::CreateInstance();
    InvokeOnMainThread::CreateInstance();  // once per process: the second call does nothing
    ASSERT_NE(scene.FindNode("InvokeOnMainThread"), nullptr);

    std::vector<std::string> ran;
    std::vector<uint64_t> frames;
    // any_cast throws on a type mismatch, so callers must wrap their text in std::string and not
    // pass a bare literal.
    auto record = [&](std::any arg) {
        ran.push_back(std::any_cast<std::string>(arg));
        frames.push_back(host::Time::FrameCount());
    };
    std::thread([&] {
        for (const char* name : {"a", "b", "c"}) InvokeOnMainThread::Action(record, std::string(name));
    }).join();
    // The thread has been joined, so all three actions are queued, and still none runs before a
    // tick.
    EXPECT_TRUE(ran.empty());

    // An action queued by an action on the main thread joins the same pass.
    InvokeOnMainThread::Action(
        [&](const std::any&) { InvokeOnMainThread::Action(record, std::string("nested")); }, {});
    scene.Tick(0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "nested"}));
    // Four entries of frame 1: the nested action did not slip to a second tick.
    EXPECT_EQ(frames, std::vector<uint64_t>(4, 1));
}

TEST(MainThreadQueueTest, ActionWithoutAQueueIsDroppedWithAnError) {
    host::Scene scene;
    testsupport::LogCapture log;
    bool ran = false;
    InvokeOnMainThread::Action([&](const std::any&) { ran = true; }, {});
    scene.Tick(0.016f);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(
        host::LogLevel::Error,
        "[InvokeOnMainThread] No queue exists; call CreateInstance first. The action is dropped."));
}

}  // namespace
