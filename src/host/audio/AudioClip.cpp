#include "host/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "host/platform/Log.h"
#include "host/platform/Resources.h"

namespace host {

namespace {

struct Format {
    float length = 0;
    int channels = 0;
    int frequency = 0;
};

// Built byte by byte, so it works at any alignment and on any host byte order: 44 AC 00 00 (hex)
// gives 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint64_t Le64(const unsigned char* p) {
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

// True only when all the bytes arrived. The clear comes first because an earlier short read leaves
// the stream failed, and the seek would then fail too.
bool ReadAt(std::ifstream& in, std::streamoff offset, unsigned char* out, size_t size) {
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

// RIFF/WAVE: walk the chunks for "fmt " and "data"; the length is the data size over the byte rate.
std::optional<Format> ReadWav(std::ifstream& in, uint64_t fileSize) {
    Format f;
    uint32_t byteRate = 0;
    std::optional<uint64_t> dataSize;
    // The first chunk follows the 12-byte RIFF/WAVE header.
    std::streamoff at = 12;
    unsigned char header[8];
    while (static_cast<uint64_t>(at) + 8 <= fileSize && ReadAt(in, at, header, 8)) {
        uint64_t size = Le32(header + 4);
        // The loop condition keeps this at or below fileSize, so the subtraction for a data chunk
        // can't wrap.
        std::streamoff body = at + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !ReadAt(in, body, fmt, 16)) return std::nullopt;
            f.channels = Le16(fmt + 2);
            f.frequency = static_cast<int>(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
            // A missing byte rate is rebuilt from the format: 2 channels at 44100 Hz with 16 bits
            // give 2 * 44100 * 2 = 176400.
            if (byteRate == 0)
                byteRate = uint32_t(f.channels) * uint32_t(f.frequency) * (Le16(fmt + 14) / 8u);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Streamed files leave the size open; a cut-off file holds less than it claims.
            dataSize = std::min<uint64_t>(size, fileSize - static_cast<uint64_t>(body));
        }
        // The two chunks are accepted in either order, so the walk ends only once both are known.
        if (byteRate != 0 && dataSize) break;
        // Chunks are padded to an even size: one of 5 bytes moves the walk on by 6.
        at = body + static_cast<std::streamoff>(size + (size & 1));
    }
    if (byteRate == 0 || !dataSize || f.channels <= 0 || f.frequency <= 0) return std::nullopt;
    // For example, 352800 bytes at 176400 bytes a second last 2 seconds.
    f.length = static_cast<float>(static_cast<double>(*dataSize) / byteRate);
    return f;
}

// Ogg (Vorbis or Opus): channels and rate from the first packet, the sample count from the granule
// position of the last page. A best effort: a damaged tail gives the length of the last good page.
std::optional<Format> ReadOgg(std::ifstream& in, uint64_t fileSize) {
    std::vector<unsigned char> head(std::min<uint64_t>(fileSize, 512));
    if (!ReadAt(in, 0, head.data(), head.size())) return std::nullopt;
    Format f;
    uint64_t preSkip = 0;
    double granuleRate = 0;
    auto find = [&](const char* tag, size_t len) {
        auto it = std::search(head.begin(), head.end(), tag, tag + len);
        return it == head.end() ? std::optional<size_t>() : size_t(it - head.begin());
    };
    // Offsets count from the tag, not from the file start; the size test covers the furthest byte
    // read, at 15.
    if (auto v = find("\x01vorbis", 7); v && *v + 16 <= head.size()) {
        f.channels = head[*v + 11];
        f.frequency = static_cast<int>(Le32(&head[*v + 12]));
        granuleRate = f.frequency;
    } else if (auto o = find("OpusHead", 8); o && *o + 16 <= head.size()) {
        f.channels = head[*o + 9];
        preSkip = Le16(&head[*o + 10]);
        f.frequency = 48000;  // Opus granules always count 48 kHz samples
        granuleRate = 48000;
    } else {
        return std::nullopt;
    }
    // An Ogg page is at most 65307 bytes, so a tail of this size reaches back to the start of the
    // last page.
    uint64_t tailSize = std::min<uint64_t>(fileSize, 65536);
    std::vector<unsigned char> tail(tailSize);
    if (!ReadAt(in, static_cast<std::streamoff>(fileSize - tailSize), tail.data(), tail.size()))
        return std::nullopt;
    // A page header is 27 bytes; the granule position sits at bytes 6..13.
    for (size_t i = tail.size() >= 14 ? tail.size() - 13 : 0; i-- > 0;) {
        // The scan runs backwards, so the first match is the latest page. It starts at size - 14,
        // which keeps the granule's last byte, at 13, inside the tail.
        if (std::memcmp(&tail[i], "OggS", 4) != 0) continue;
        uint64_t granule = Le64(&tail[i + 6]);
        // All ones marks a page on which no packet ends. Opus counts its pre-skip in the granule,
        // so 96312 with a pre-skip of 312 gives 96000 samples, or 2 seconds.
        if (granule != ~uint64_t(0) && granule > preSkip) {
            f.length = static_cast<float>(static_cast<double>(granule - preSkip) / granuleRate);
            break;
        }
    }
    // With no usable page the length stays 0 and the clip is still accepted.
    if (f.channels <= 0 || f.frequency <= 0) return std::nullopt;
    return f;
}

uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// One MPEG audio Layer III frame header (4 bytes), as far as the length needs it.
struct Mp3Frame {
    int frequency = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    int bitrate = 0;         // bits per second
    size_t sideInfoEnd = 0;  // where a Xing/Info tag would start, from the frame's first byte
};

std::optional<Mp3Frame> ReadMp3Frame(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = (h[1] >> 1) & 3;    // 1: Layer III
    int bitrateIndex = h[2] >> 4;
    int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr std::array<int, 15> kMpeg1 = {0,   32,  40,  48,  56,  64,  80, 96,
                                                   112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2 = {0,  8,  16, 24,  32,  40,  48, 56,
                                                   64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    Mp3Frame f;
    f.frequency = kRates[static_cast<size_t>(rateIndex)] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    f.channels = (h[3] >> 6) == 3 ? 1 : 2;
    f.samplesPerFrame = mpeg1 ? 1152 : 576;
    f.bitrate = (mpeg1 ? kMpeg1 : kMpeg2)[static_cast<size_t>(bitrateIndex)] * 1000;
    size_t sideInfo = mpeg1 ? (f.channels == 1 ? 17 : 32) : (f.channels == 1 ? 9 : 17);
    f.sideInfoEnd = 4 + ((h[1] & 1) == 0 ? 2 : 0) + sideInfo;  // a CRC follows the header when bit 0 is clear
    return f;
}

// MP3: skips an ID3v2 tag, reads the first frame, and takes the length from the Xing/Info tag that
// encoders put in that frame (its frame count, less the LAME tag's encoder delay and padding). A file
// without one is taken as constant bit rate: its audio bytes over the first frame's bit rate.
std::optional<Format> ReadMp3(std::ifstream& in, uint64_t fileSize) {
    uint64_t start = 0;
    unsigned char id3[10];
    if (ReadAt(in, 0, id3, 10) && std::memcmp(id3, "ID3", 3) == 0) {
        // The tag's size is stored 7 bits a byte; a footer adds 10 more bytes.
        uint64_t size = uint64_t(id3[6] & 0x7F) << 21 | uint64_t(id3[7] & 0x7F) << 14 |
                        uint64_t(id3[8] & 0x7F) << 7 | uint64_t(id3[9] & 0x7F);
        start = 10 + size + ((id3[5] & 0x10) != 0 ? 10 : 0);
    }
    std::array<unsigned char, 256> frame{};
    if (start + 4 > fileSize) return std::nullopt;
    size_t got = static_cast<size_t>(std::min<uint64_t>(frame.size(), fileSize - start));
    if (!ReadAt(in, static_cast<std::streamoff>(start), frame.data(), got)) return std::nullopt;
    std::optional<Mp3Frame> f = ReadMp3Frame(frame.data());
    if (!f) return std::nullopt;
    Format out;
    out.channels = f->channels;
    out.frequency = f->frequency;
    const unsigned char* tag = frame.data() + f->sideInfoEnd;
    bool tagged =
        f->sideInfoEnd + 8 <= got && (std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0);
    uint32_t flags = tagged ? Be32(tag + 4) : 0;
    if (tagged && (flags & 1) != 0 && f->sideInfoEnd + 12 <= got) {
        uint64_t samples = uint64_t(Be32(tag + 8)) * uint64_t(f->samplesPerFrame);
        // Bytes, table of contents and quality come next when their flags are set, then the LAME tag
        // with the delay and padding (12 bits each) 21 bytes after its "LAME" name.
        size_t lame = f->sideInfoEnd + 12 + ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0) +
                      ((flags & 8) != 0 ? 4 : 0);
        // The encoder's name: lame's own, or ffmpeg's, which writes the same tag.
        auto named = [&](const char* name) { return std::memcmp(frame.data() + lame, name, 4) == 0; };
        if (lame + 24 <= got && (named("LAME") || named("Lavc") || named("Lavf"))) {
            const unsigned char* d = frame.data() + lame + 21;
            uint64_t delay = uint64_t(d[0]) << 4 | d[1] >> 4;
            uint64_t padding = uint64_t(d[1] & 0x0F) << 8 | d[2];
            samples = samples > delay + padding ? samples - delay - padding : 0;
        }
        out.length = static_cast<float>(static_cast<double>(samples) / f->frequency);
    } else {
        out.length = static_cast<float>(static_cast<double>(fileSize - start) * 8 / f->bitrate);
    }
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, float lengthSeconds, int channels, int frequency)
    : name_(std::move(name)),
      path_(std::move(path)),
      length_(std::max(0.0f, lengthSeconds)),
      channels_(channels),
      frequency_(frequency) {}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view relativePath) {
    return LoadFile(Resources::PathOf(relativePath));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::error_code ec;
    uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    unsigned char magic[12];
    if (ec || !in || fileSize < 12 || !ReadAt(in, 0, magic, 12)) {
        Log::Error("[AudioClip] Cannot read sound file: " + path);
        return nullptr;
    }
    std::optional<Format> format;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        format = ReadWav(in, fileSize);
    else if (std::memcmp(magic, "OggS", 4) == 0)
        format = ReadOgg(in, fileSize);
    else if (std::memcmp(magic, "ID3", 3) == 0 || (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0))
        format = ReadMp3(in, fileSize);
    if (!format) {
        Log::Error("[AudioClip] Not a WAV, OGG or MP3 sound we can read: " + path);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::filesystem::path(path).stem().string(), path,
                                             format->length, format->channels, format->frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float lengthSeconds, int channels,
                                                 int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::string(), lengthSeconds, channels,
                                             frequency);
}

}  // namespace host
