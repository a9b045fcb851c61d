// Listeners run on whichever thread logged; once Unsubscribe returns, nothing of the listener runs
// any more, so its owner can go away at once (the driver's log tap and the logger rely on this).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/platform/Log.h"

namespace {

using namespace std::chrono_literals;

TEST(LogTest, UnsubscribeWaitsForACallInFlightOnAnotherThread) {
    std::atomic<bool> entered{false}, finished{false};
    std::atomic<int> calls{0};
    int handle = host::Log::Subscribe([&](host::LogLevel, const std::string& text, const std::string&) {
        if (text != "slow listener") return;
        ++calls;
        entered = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    });
    std::thread worker([] { host::Log::Info("slow listener"); });
    while (!entered) std::this_thread::yield();
    host::Log::Unsubscribe(handle);
    EXPECT_TRUE(finished);  // not still running on the worker
    worker.join();
    host::Log::Info("slow listener");
    EXPECT_EQ(calls, 1);
}

TEST(LogTest, AListenerCanUnsubscribeItselfAndOthersMidCall) {
    int selfCalls = 0, otherCalls = 0, self = 0, otherHandle = 0;
    self = host::Log::Subscribe([&](host::LogLevel, const std::string& text, const std::string&) {
        if (text != "unsubscribe now") return;
        ++selfCalls;
        host::Log::Unsubscribe(self);  // its own call is on this stack: no wait for it
        host::Log::Unsubscribe(otherHandle);
    });
    otherHandle = host::Log::Subscribe([&](host::LogLevel, const std::string& text, const std::string&) {
        if (text == "unsubscribe now") ++otherCalls;
    });
    host::Log::Info("unsubscribe now");
    host::Log::Info("unsubscribe now");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);  // removed before its turn in the same line
}

// An owner freed right after unsubscribing while another thread keeps logging: the sanitizer
// reports any call that still lands on it.
TEST(LogTest, OwnersFreedRightAfterUnsubscribingAreNeverTouched) {
    struct Owner {
        std::vector<std::string> lines;
    };
    std::atomic<bool> stop{false};
    std::thread logger([&] {
        while (!stop) host::Log::Info("busy");
    });
    for (int i = 0; i < 300; ++i) {
        auto owner = std::make_unique<Owner>();
        Owner* raw = owner.get();
        int handle = host::Log::Subscribe([raw](host::LogLevel, const std::string& text, const std::string&) {
            raw->lines.push_back(text);
            std::this_thread::sleep_for(10us);
            raw->lines.push_back(text);
        });
        std::this_thread::sleep_for(50us);
        host::Log::Unsubscribe(handle);
        owner.reset();
    }
    stop = true;
    logger.join();
}

}  // namespace
