// A window's loop may rest for seconds; a shutdown signal must wake it, not wait for its timer.
#include "game/app/ShutdownSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "host/platform/Platform.h"

namespace {

std::atomic<int> wakes{0};

TEST(ShutdownSignalTest, ASignalIsSeenAndWakesTheLoop) {
    host::Platform::SetWakeHandler([] { ++wakes; });
    Larkspur::Tanglewire::ShutdownSignal::Install();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(Larkspur::Tanglewire::ShutdownSignal::Received());
    for (int i = 0; i < 2000 && wakes == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(wakes.load(), 1);
    host::Platform::SetWakeHandler(nullptr);
}

}  // namespace
