/*
 * Checks how sounds are read and played without any recorded sound files. WAV and OGG bytes are
 * put together by hand and written to a scratch folder, and the length and format read from them
 * are compared with worked-out values. The playback tests use clips that have only a name and a
 * length, and move time on with scene.Tick, so positions and endings follow from the steps. One
 * test installs its own mixer to look at single voices, and has to remove it again because the
 * mixer is shared beyond the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/audio/Mixer.h"
#include "host/audio/SilentMixer.h"
#include "host/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Writes the lowest byte first, as both formats require: 0x01020304 becomes 04 03 02 01, whatever
// the byte order of the machine.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// A PCM WAV with an extra chunk before "data", as some tools write.
std::string Wav(int channels, int rate, int bits, uint32_t dataBytes) {
    std::string s = "RIFF";
    // The overall size is left at 0, so the file can only be read by code that does not rely on
    // this field.
    Put32(s, 0);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, uint16_t(channels));
    Put32(s, uint32_t(rate));
    Put32(s, uint32_t(rate * channels * bits / 8));
    Put16(s, uint16_t(channels * bits / 8));
    Put16(s, uint16_t(bits));
    s += "LIST";
    // The size says 3 although four bytes follow, because padding is not counted. A reader that
    // skips exactly 3 bytes would land on the padding and miss "data".
    Put32(s, 3);
    s += "abc";
    s.push_back('\0');  // odd chunks are padded
    s += "data";
    Put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

// Builds a page with a single segment, so the packet must be shorter than 255 bytes: 255 would
// call for another length byte, and 256 would wrap to 0. The checksum stays zero, so a reader that
// verifies it would refuse these pages.
std::string OggPage(uint64_t granule, const std::string& packet) {
    std::string s = "OggS";
    s.push_back('\0');
    s.push_back('\0');
    for (int i = 0; i < 8; ++i) s.push_back(char((granule >> (8 * i)) & 0xFF));
    s.append(12, '\0');  // serial, sequence, checksum
    s.push_back(1);
    s.push_back(char(packet.size()));
    return s + packet;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::ScratchDir("audio");
        fs::create_directories(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    host::AudioSource* Source(float length, bool loop = false) {
        auto* source = scene.CreateNode("sound")->AddComponent<host::AudioSource>();
        // The clip has no samples, only the length that decides when playback ends.
        source->clip = host::AudioClip::Make("clip", length);
        source->loop = loop;
        return source;
    }
    fs::path dir;
    host::Scene scene;
};

TEST_F(AudioTest, ReadsLengthAndFormatFromHeaders) {
    // One second takes 22050 * 2 channels * 2 bytes = 88200 bytes. The data is 44100 bytes, hence
    // 0.5 seconds.
    auto wav = host::AudioClip::LoadFile(Write("tone.wav", Wav(2, 22050, 16, 22050 * 4 / 2)));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Name(), "tone");
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->Frequency(), 22050);
    EXPECT_FLOAT_EQ(wav->Length(), 0.5f);

    std::string ident = std::string("\x01vorbis", 7);
    Put32(ident, 0);
    ident.push_back(1);
    Put32(ident, 44100);
    ident.append(8, '\0');
    // The length comes from the last page's position divided by the rate: 88200 / 44100 = 2
    // seconds. The packet on that page is not real sound, so nothing may try to decode it here.
    auto ogg = host::AudioClip::LoadFile(Write("tune.ogg", OggPage(0, ident) + OggPage(88200, "x")));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->Channels(), 1);
    EXPECT_EQ(ogg->Frequency(), 44100);
    EXPECT_FLOAT_EQ(ogg->Length(), 2.0f);
}

TEST_F(AudioTest, UnreadableFilesGiveNothingAndAnError) {
    testsupport::LogCapture log;
    std::string missing = (dir / "missing.wav").string();
    std::string junk = Write("junk.wav", "this is not a sound file");
    EXPECT_FALSE(host::AudioClip::LoadFile(missing));
    EXPECT_FALSE(host::AudioClip::LoadFile(junk));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[AudioClip] Cannot read sound file: " + missing));
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Error, "[AudioClip] Not a WAV or OGG sound we can read: " + junk));
}

TEST_F(AudioTest, OneShotPlaysForItsLengthInGameTime) {
    auto* source = Source(0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    scene.Tick(0.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4);
    // The two steps add up to 0.6 seconds, past the end of the 0.5 second clip.
    scene.Tick(0.3f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingPlaysUntilStoppedAndPositionWraps) {
    auto* source = Source(0.5f, true);
    source->Play();
    scene.Tick(0.7f);
    EXPECT_TRUE(source->IsPlaying());
    // 0.7 seconds is one full pass of 0.5 and 0.2 into the next.
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DelayedPlayCountsAsPlayingAndStartsWhenDue) {
    auto* source = Source(0.5f);
    scene.Tick(0.1f);  // past the source's Start, so its Update runs from now on
    source->PlayDelayed(1.0f);
    // After 0.6 of the 1.0 second delay the source already counts as playing, but its position is
    // still 0. The next step reaches 1.2 and starts the clip, and the one after it is longer than
    // the clip.
    scene.Tick(0.6f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    scene.Tick(0.6f);  // started during this frame
    EXPECT_TRUE(source->IsPlaying());
    scene.Tick(0.6f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DeactivatingOrDestroyingTheNodeStopsTheVoice) {
    auto silent = std::make_unique<host::SilentMixer>();
    // Install takes over ownership, so this plain pointer is kept for the checks and must not be
    // used once another mixer is installed.
    host::SilentMixer* mixer = silent.get();
    host::Mixer::Install(std::move(silent));

    auto* a = Source(5, true);
    auto* b = Source(5, true);
    a->SetVolume(0.25f);
    a->Play();
    b->Play();
    // Voices are numbered in the order of the Play calls: 1 belongs to a, 2 to b.
    EXPECT_FLOAT_EQ(mixer->VolumeOf(1), 0.25f);
    a->SetVolume(2.0f);  // clamped, applied live
    EXPECT_FLOAT_EQ(mixer->VolumeOf(1), 1.0f);

    a->GetNode().SetActive(false);
    EXPECT_FALSE(mixer->IsPlaying(1));
    scene.Destroy(&b->GetNode());
    // The voice is checked after a further frame, so it need not stop within Destroy itself. The
    // pointer b must not be used from here on.
    scene.Tick(0.1f);
    EXPECT_FALSE(mixer->IsPlaying(2));
    host::Mixer::Install(nullptr);
}

TEST_F(AudioTest, PlayWithoutClipOrWhileInactiveIsRefused) {
    testsupport::LogCapture log;
    auto* source = Source(1);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The clip is put back first, so that the second refusal can only come from the inactive node.
    source->clip = host::AudioClip::Make("clip", 1);
    source->GetNode().SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The whole list is compared, so each refused call must give exactly one warning, in this
    // order.
    EXPECT_EQ(log.Texts(host::LogLevel::Warning),
              (std::vector<std::string>{"[AudioSource] No clip to play on sound",
                                        "[AudioSource] Cannot play a disabled audio source: sound"}));
}

}  // namespace
