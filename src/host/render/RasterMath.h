#pragma once
// Small helpers the rasteriser's stages share: pixel boxes, colour channels, pinned places and
// quick rounding, and the bits of a place for hashing it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/math/Vec.h"

namespace host::raster {

// A pixel wholly inside a shape, in the units the coverage scanner hands its sink.
constexpr int kFullCoverage = 2 * 256 * 256;

// Pixel columns and rows, half-open, top row 0.
struct PixelBox {
    int x0, y0, x1, y1;
};

inline uint32_t Channel(float v, float scale) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * scale + 0.5f);
}

inline uint32_t Rgb(const Color& c) {
    return (Channel(c.r, 255) << 16) | (Channel(c.g, 255) << 8) | Channel(c.b, 255);
}

// Pixel coordinates far outside any target, and NaN, are pinned before they become integers.
inline float Pin(float v) {
    return v > -1.0e7f ? (v < 1.0e7f ? v : 1.0e7f) : -1.0e7f;
}

// ceil for values well inside the int range, without a library call.
inline int FastCeil(float v) {
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

inline int FastFloor(float v) {
    int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

inline uint64_t Mix(uint64_t v) {
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    return v;
}

inline uint64_t Bits(Vec2 p) {
    uint32_t x, y;  // memcpy rather than bit_cast, which the web build's library lacks
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return static_cast<uint64_t>(x) << 32 | y;
}

}  // namespace host::raster
