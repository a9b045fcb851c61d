/*
 * Drives host::SdlMixer on SDL's dummy audio driver, so voices start, stop and run out without
 * sound hardware. Clips come from WAV files written to the build directory, from shipped mp3 files
 * and from memory. Each test starts clips on the fixture's mixer, then asks by the returned voice
 * whether it plays and whether it holds the one music stream or a channel. The fixture opens the
 * mixer in its constructor, so each test first asserts that this worked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/audio/AudioClip.h"
#include "host/scene/Scene.h"
#include "host/sdl/SdlMixer.h"
#include "support/LogCapture.h"

namespace {

// A mono 16-bit WAV of silence, `seconds` long.
std::string WriteWav(const std::string& name, float seconds) {
    std::string path = std::string(TW_BINARY_DIR) + "/" + name;
    // Each mono sample takes two bytes: 2 seconds at 22050 Hz are 44100 samples and 88200 data
    // bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write an integer's bytes as they lie in memory, so the little-endian WAV header
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus the samples, 88236
    // for the two-second clip.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    std::string zeros(data, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    return path;
}

struct MixerFixture : ::testing::Test {
    MixerFixture() {
        // SDL reads this variable when its audio starts, so it has to be set before Open; the 1
        // replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = host::SdlMixer::Open();
    }
    host::Scene scene;
    std::unique_ptr<host::SdlMixer> mixer;
};

TEST_F(MixerFixture, PlaysStopsAndLoopsFileClipsOnTheirOwnVoices) {
    ASSERT_NE(mixer, nullptr);
    auto clip = host::AudioClip::LoadFile(WriteWav("mixer_test.wav", 2.0f));
    ASSERT_NE(clip, nullptr);
    auto a = mixer->Start(*clip, false, 0.5f);
    auto b = mixer->Start(*clip, true, 1.0f);
    ASSERT_NE(a, host::Mixer::kNoVoice);
    ASSERT_NE(b, a);
    EXPECT_TRUE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    mixer->SetVolume(a, 0.1f);
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    EXPECT_FLOAT_EQ(mixer->Position(a), 0);
    mixer->Stop(12345);  // unknown voices are ignored
    // More voices than the mixer started with channels: it makes room.
    std::vector<host::Mixer::Voice> many;
    // None of the forty is stopped in between and b still loops, so they must all hold voices at
    // the same time.
    many.reserve(40);
    for (int i = 0; i < 40; ++i) many.push_back(mixer->Start(*clip, false, 1.0f));
    for (auto v : many) EXPECT_TRUE(mixer->IsPlaying(v));
}

TEST_F(MixerFixture, LongClipsStreamOneAtATimeAndTheRestPlayOnChannels) {
    ASSERT_NE(mixer, nullptr);
    auto tune = host::AudioClip::LoadFile(WriteWav("mixer_tune.wav", host::SdlMixer::kStreamFrom + 1));
    ASSERT_NE(tune, nullptr);
    auto first = mixer->Start(*tune, true, 0.5f);
    auto second = mixer->Start(*tune, false, 0.5f);  // the stream is taken: a channel
    EXPECT_TRUE(mixer->IsStreaming(first));
    EXPECT_FALSE(mixer->IsStreaming(second));
    EXPECT_TRUE(mixer->IsPlaying(first));
    EXPECT_TRUE(mixer->IsPlaying(second));
    mixer->SetVolume(first, 0.2f);
    mixer->Stop(second);  // stopping a channel leaves the stream alone
    EXPECT_TRUE(mixer->IsPlaying(first));
    mixer->Stop(first);
    EXPECT_FALSE(mixer->IsPlaying(first));
    auto third = mixer->Start(*tune, true, 1.0f);  // the stream is free again
    EXPECT_TRUE(mixer->IsStreaming(third));
}

// Debian's SDL_mixer decodes the shipped files: the effects on channels, the music streamed.
TEST_F(MixerFixture, PlaysTheShippedSounds) {
    ASSERT_NE(mixer, nullptr);
    // Capturing begins before the first load, so an error logged while loading or starting a clip
    // fails the test at the end.
    testsupport::LogCapture log;
    for (const char* name : {"tile-placed", "level-completed", "gift-awarded", "button-click", "music"}) {
        auto clip = host::AudioClip::Load(std::string("sounds/") + name + ".mp3");
        ASSERT_NE(clip, nullptr) << name;
        auto voice = mixer->Start(*clip, false, 1.0f);
        EXPECT_TRUE(mixer->IsPlaying(voice)) << name;
        EXPECT_EQ(mixer->IsStreaming(voice), std::string(name) == "music") << name;
        mixer->Stop(voice);
    }
    EXPECT_TRUE(log.Texts(host::LogLevel::Error).empty());
}

TEST_F(MixerFixture, InMemoryClipsPlaySilentlyAndMissingFilesAreRefused) {
    ASSERT_NE(mixer, nullptr);
    auto silent = host::AudioClip::Make("beep", 0.1f);
    auto v = mixer->Start(*silent, false, 1.0f);
    EXPECT_TRUE(mixer->IsPlaying(v));
    // Twelve ticks of 1/60 s make 0.2 s, twice the clip's length, which leaves room for rounding.
    for (int i = 0; i < 12; ++i) scene.Tick(1 / 60.0f);
    EXPECT_FALSE(mixer->IsPlaying(v));  // its length of game time has passed

    testsupport::LogCapture log;
    host::AudioClip gone("gone", "/nonexistent/gone.wav", 1.0f, 1, 22050);
    EXPECT_EQ(mixer->Start(gone, false, 1.0f), host::Mixer::kNoVoice);
    ASSERT_FALSE(log.Texts(host::LogLevel::Error).empty());
    // rfind at position 0 tests for a prefix, leaving the rest of the message free.
    EXPECT_EQ(log.Texts(host::LogLevel::Error)[0].rfind("[SdlMixer] Could not load /nonexistent/gone.wav", 0),
              0u);
}

}  // namespace
