/*
 * Checks how clip length and format are read from sound files, and how sources play clips over
 * time. The first tests build small WAV, OGG and MP3 byte strings, write them to a scratch folder
 * and load them through AudioClip. The playback tests need no file: they make clips from a name
 * and a length and move time on with scene ticks. One test installs its own mixer, which is shared
 * by the whole process, and takes it out again at the end.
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

// Lowest byte first, as WAV and Ogg store numbers: 44100 (0xAC44) becomes 44 AC 00 00.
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
    // The RIFF size stays 0, and the file is still expected to load.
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
    // The size counts the 3 bytes of text but not the pad byte, so a reader has to skip 4 to land
    // on "data".
    Put32(s, 3);
    s += "abc";
    s.push_back('\0');  // odd chunks are padded
    s += "data";
    Put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

// One page holding one packet. The packet's size goes into a single segment byte, so it must stay
// below 255, which would mean that the packet continues. The checksum is left at zero.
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

// Highest byte first, as the Xing tag stores its numbers.
void PutBe32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// The first frame of an MP3 at 128 kb/s: MPEG-1 (44.1 kHz) or MPEG-2 (22.05 kHz), mono or stereo,
// with a Xing/Info tag when `tag` is given (its flags, frame count and, for flags 0xF, a LAME tag
// with the encoder's delay and padding). The frame is padded out to its length in bytes.
std::string Mp3(bool mpeg1, bool stereo, const char* tag, uint32_t flags, uint32_t frames, int delay,
                int padding) {
    std::string s = {char(0xFF), char(mpeg1 ? 0xFB : 0xF3), char(mpeg1 ? 0x90 : 0xC0),
                     char(stereo ? 0x00 : 0xC0)};
    // The side information after the 4-byte header differs in size by version and channel count,
    // and the tag starts right behind it. With a wrong size here the tag would not be found.
    s.append(mpeg1 ? (stereo ? 32 : 17) : (stereo ? 17 : 9), '\0');
    if (tag != nullptr) {
        s += tag;
        PutBe32(s, flags);
        PutBe32(s, frames);
        // The optional fields follow in the order of their flag bits: byte count, seek table,
        // quality. The frame count above is written whatever the flags say, so callers passing a
        // tag must set bit 1.
        if ((flags & 2) != 0) PutBe32(s, 12345);
        if ((flags & 4) != 0) s.append(100, '\1');
        if ((flags & 8) != 0) PutBe32(s, 60);
        if ((flags & 8) != 0) {
            s += "LAME3.100";
            s.append(12, '\0');
            // Delay and padding share three bytes, 12 bits each, so neither may exceed 4095. 576
            // and 576 (0x240 twice) become 24 02 40.
            s.push_back(char(delay >> 4));
            s.push_back(char((delay & 0xF) << 4 | padding >> 8));
            s.push_back(char(padding & 0xFF));
        }
    }
    // 128 kb/s gives 417 whole bytes for both kinds: 144 * 128000 / 44100 and 72 * 128000 / 22050
    // are each about 417.96.
    s.resize(417, '\0');
    return s;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::ScratchDir("audio");
        fs::create_directories(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a test loads the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The scene owns the node and its source; the pointer is good until the node is destroyed. The
    // node name "sound" appears in the warnings checked below.
    host::AudioSource* Source(float length, bool loop = false) {
        auto* source = scene.CreateNode("sound")->AddComponent<host::AudioSource>();
        source->clip = host::AudioClip::Make("clip", length);
        source->loop = loop;
        return source;
    }
    fs::path dir;
    host::Scene scene;
};

TEST_F(AudioTest, ReadsLengthAndFormatFromHeaders) {
    // Two channels of 16 bits take 4 bytes a frame, so 44100 bytes at 22050 Hz last half a second.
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
    // The length comes from the last page's granule position: 88200 samples at 44100 Hz are 2
    // seconds.
    auto ogg = host::AudioClip::LoadFile(Write("tune.ogg", OggPage(0, ident) + OggPage(88200, "x")));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->Channels(), 1);
    EXPECT_EQ(ogg->Frequency(), 44100);
    EXPECT_FLOAT_EQ(ogg->Length(), 2.0f);
}

TEST_F(AudioTest, ReadsMp3LengthFromItsFirstFrame) {
    // The tag's size uses 7 bits a byte, so 00 00 01 00 means 128 bytes after the 10-byte header.
    // The explicit length keeps the zero bytes in the string.
    std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x01\x00", 10) + std::string(128, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        int channels, frequency;
        double seconds;
    } cases[] = {
        // lame's own tag: 736 frames less its delay and padding of 576 samples each
        {"vbr.mp3", Mp3(true, true, "Xing", 0xF, 736, 576, 576), 2, 44100, (736 * 1152 - 1152) / 44100.0},
        // an ID3v2 tag first, then an Info tag with the frame count only
        {"tagged.mp3", id3 + Mp3(true, false, "Info", 1, 100, 0, 0), 1, 44100, 100 * 1152 / 44100.0},
        // no Xing tag: constant bit rate, 10 frames of 417 bytes at 128 kb/s
        {"cbr.mp3",
         [] {
             std::string one = Mp3(false, false, nullptr, 0, 0, 0, 0), all;
             for (int i = 0; i < 10; ++i) all += one;
             return all;
         }(),
         1, 22050, 10 * 417 * 8 / 128000.0},
    };
    for (const Case& c : cases) {
        auto clip = host::AudioClip::LoadFile(Write(c.name, c.bytes));
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->Frequency(), c.frequency) << c.name;
        // Tight enough to tell the two ways of measuring apart: the untagged file gives 0.260625 s
        // by bytes and bit rate, but about 0.26122 s by counting 576 samples a frame.
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-5) << c.name;
    }
}

TEST_F(AudioTest, UnreadableFilesGiveNothingAndAnError) {
    testsupport::LogCapture log;
    std::string missing = (dir / "missing.wav").string();
    std::string junk = Write("junk.wav", "this is not a sound file");
    // An ID3 tag that claims more than the file holds, and a frame header of a layer we do not read.
    std::string cut = Write("cut.mp3", std::string("ID3\x04\x00\x00\x00\x00\x7F\x7F", 10) + "short");
    std::string layer2 = Write("layer2.mp3", std::string("\xFF\xFD\x90\x00", 4) + std::string(400, '\0'));
    EXPECT_FALSE(host::AudioClip::LoadFile(missing));
    for (const std::string& path : {junk, cut, layer2}) {
        EXPECT_FALSE(host::AudioClip::LoadFile(path));
        EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                                 "[AudioClip] Not a WAV, OGG or MP3 sound we can read: " + path));
    }
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[AudioClip] Cannot read sound file: " + missing));
}

TEST_F(AudioTest, OneShotPlaysForItsLengthInGameTime) {
    auto* source = Source(0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    scene.Tick(0.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4);
    scene.Tick(0.3f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingPlaysUntilStoppedAndPositionWraps) {
    auto* source = Source(0.5f, true);
    source->Play();
    scene.Tick(0.7f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DelayedPlayCountsAsPlayingAndStartsWhenDue) {
    auto* source = Source(0.5f);
    scene.Tick(0.1f);  // past the source's Start, so its Update runs from now on
    // After 0.6 s the sound is still waiting, at position 0; the next tick reaches 1.2 s and
    // passes the due time. One more tick of 0.6 s outlasts the 0.5 s clip.
    source->PlayDelayed(1.0f);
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
    // The mixer is handed over below, so this plain pointer is kept to look at its voices; it must
    // not be used once the mixer is taken out. Voices are numbered in the order they start: 1 for
    // a, 2 for b.
    host::SilentMixer* mixer = silent.get();
    host::Mixer::Install(std::move(silent));

    auto* a = Source(5, true);
    auto* b = Source(5, true);
    a->SetVolume(0.25f);
    a->Play();
    b->Play();
    EXPECT_FLOAT_EQ(mixer->VolumeOf(1), 0.25f);
    a->SetVolume(2.0f);  // clamped, applied live
    EXPECT_FLOAT_EQ(mixer->VolumeOf(1), 1.0f);

    a->GetNode().SetActive(false);
    EXPECT_FALSE(mixer->IsPlaying(1));
    scene.Destroy(&b->GetNode());
    // The stop is checked only after a tick, not straight after Destroy.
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
    source->clip = host::AudioClip::Make("clip", 1);
    source->GetNode().SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The whole list is compared, so each refusal must warn exactly once, in this order, with no
    // other warning.
    EXPECT_EQ(log.Texts(host::LogLevel::Warning),
              (std::vector<std::string>{"[AudioSource] No clip to play on sound",
                                        "[AudioSource] Cannot play a disabled audio source: sound"}));
}

}  // namespace
