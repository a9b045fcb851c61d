#pragma once
// Text masks scaled or turned to the size they are drawn. Each pixel's coverage is sampled
// bilinearly from the rendered mask at the pixel's centre; done once into a mask of its own, the
// result blends like an unscaled run, and a run that stays put can keep it. A resampled mask
// depends only on the scale, the turn and the phase: how far into its pixel the run's corner lies.
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/math/Vec.h"
#include "host/render/MaskView.h"
#include "host/render/RasterMath.h"

namespace host::raster {

// The pixel a run's corner (row space) lies in, and how far into it (0 to 1 each way).
struct MaskAnchor {
    int x, y;
    Vec2 phase;
};
inline MaskAnchor AnchorOf(Vec2 origin) {
    const float fx = std::floor(origin.x), fy = std::floor(origin.y);
    return {static_cast<int>(fx), static_cast<int>(fy), {origin.x - fx, origin.y - fy}};
}

// The pixels a resampled mask covers, from the anchor pixel, `width` bytes a row.
struct Resampled {
    bool fits = false;  // false: too large to resample (or not finite); draw it pixel by pixel
    int left = 0, top = 0, width = 0, height = 0;
};
// Runs drawn larger than this are sampled straight into the target instead of being resampled.
constexpr int64_t kMaxResampledPixels = int64_t{1} << 22;

// The coverage of `mask` scaled by `scale` and turned `degrees` counter-clockwise, its box's corner
// `phase` into the anchor pixel, into `out`.
Resampled ResampleMask(const MaskView& mask, Vec2 phase, float scale, float degrees,
                       std::vector<uint8_t>& out);

// Calls `visit(x, y, coverage)` (coverage 1..255) for each pixel of `box` that the mask, scaled and
// turned about its box's corner `origin` (row space), covers. ResampleMask samples the same way.
template <class Visit>
void SampleTurnedMask(const MaskView& mask, Vec2 origin, float scale, float degrees, const PixelBox& box,
                      Visit&& visit) {
    const int mw = mask.width, mh = mask.height, bw = mask.boxWidth, bh = mask.boxHeight;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad), inv = 1.0f / scale;
    auto at = [&](int sx, int sy) -> float {
        sx -= mask.left;
        sy -= mask.top;
        if (sx < 0 || sy < 0 || sx >= mw || sy >= mh) return 0;
        return mask.coverage[static_cast<size_t>(sy) * mask.pitch + sx];
    };
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // (x + 0.5) - origin is exact whether counted from the target's corner or the anchor's.
            const float dx = static_cast<float>(x) + 0.5f - origin.x,
                        dy = static_cast<float>(y) + 0.5f - origin.y;
            // Inverse of the rotation and scale: mask coordinates of this pixel centre.
            const float mx = (dx * cs - dy * sn) * inv - 0.5f, my = (dx * sn + dy * cs) * inv - 0.5f;
            const int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
            if (ix < -1 || iy < -1 || ix >= bw || iy >= bh) continue;
            const float fx = mx - static_cast<float>(ix), fy = my - static_cast<float>(iy);
            const float cov = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                              (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
            if (cov < 0.5f) continue;
            visit(x, y, std::min(255u, static_cast<uint32_t>(cov + 0.5f)));
        }
    }
}

// The pixels (row space) the turned mask's box reaches from `origin`, unclipped.
PixelBox TurnedFootprint(const MaskView& mask, Vec2 origin, float scale, float degrees);

}  // namespace host::raster
