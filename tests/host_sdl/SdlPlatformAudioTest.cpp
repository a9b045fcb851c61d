// A window whose only sound output is SDL's dummy driver opens no audio device: no device thread
// wakes to throw samples away, and the game's sounds play on the silent mixer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/platform/Platform.h"
#include "host/sdl/SdlPlatform.h"

namespace {

int ThreadsNamed(const std::string& prefix) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST(SdlPlatformAudioTest, TheDummyDriverOpensNoDeviceAndKeepsNoThread) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::PlatformSettings settings;
    settings.width = 90;
    settings.height = 160;
    settings.sizeGiven = true;
    auto platform = host::SdlPlatform::Open(settings);
    ASSERT_TRUE(platform);
    host::PlatformServices services = platform->TakeServices();
    EXPECT_EQ(services.mixer, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(ThreadsNamed("SDLAudio"), 0);
}

}  // namespace
