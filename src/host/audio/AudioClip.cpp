/*
 * Reads just enough of a WAV or OGG file to learn its length, channel count and sample rate,
 * without decoding any audio. Load resolves an asset path and passes it to LoadFile, which checks
 * the first 12 bytes and hands the open stream to ReadWav or ReadOgg. Both readers jump around the
 * file through ReadAt and return nothing when the format can't be established, which LoadFile
 * turns into an error line and a null clip. Make skips the file work and leaves the path empty.
 */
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
    // With an error code, a missing file is reported below instead of throwing.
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
    if (!format) {
        Log::Error("[AudioClip] Not a WAV or OGG sound we can read: " + path);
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
