#include "host/render/RasterMask.h"

#include <algorithm>

namespace host::raster {

PixelBox TurnedFootprint(const MaskView& mask, Vec2 origin, float scale, float degrees) {
    const float rad = degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Row space turns the other way round because y points down.
    const Vec2 ux{cs * scale, -sn * scale}, uy{sn * scale, cs * scale};
    const float bw = static_cast<float>(mask.boxWidth), bh = static_cast<float>(mask.boxHeight);
    const Vec2 corners[4] = {origin, origin + ux * bw, origin + uy * bh, origin + ux * bw + uy * bh};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {static_cast<int>(std::floor(Pin(minX))), static_cast<int>(std::floor(Pin(minY))),
            static_cast<int>(std::ceil(Pin(maxX))), static_cast<int>(std::ceil(Pin(maxY)))};
}

Resampled ResampleMask(const MaskView& mask, Vec2 phase, float scale, float degrees,
                       std::vector<uint8_t>& out) {
    Resampled r;
    if (!std::isfinite(scale) || !std::isfinite(degrees) || !(scale > 0)) return r;
    const PixelBox box = TurnedFootprint(mask, phase, scale, degrees);
    const int64_t w = int64_t{box.x1} - box.x0, h = int64_t{box.y1} - box.y0;
    if (w <= 0 || h <= 0 || w * h > kMaxResampledPixels) return r;
    r = {true, box.x0, box.y0, static_cast<int>(w), static_cast<int>(h)};
    out.assign(static_cast<size_t>(w * h), 0);
    SampleTurnedMask(mask, phase, scale, degrees, box, [&](int x, int y, uint32_t c) {
        out[static_cast<size_t>(y - box.y0) * static_cast<size_t>(w) + static_cast<size_t>(x - box.x0)] =
            static_cast<uint8_t>(c);
    });
    return r;
}

}  // namespace host::raster
