#pragma once
// The rasteriser's last stage: spans of coverage turned into one colour's opacity and blended by
// the span paths (RasterSpans.h), around the opaque rectangles that later commands of the list
// paint over them. Everything here is inline: the coverage scan calls it for every span.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/render/RasterMath.h"
#include "host/render/RasterSpans.h"

namespace host::raster {

// An opaque rectangle a command paints, so that what earlier commands put under it is skipped.
struct Occluder {
    PixelBox box;
    int64_t command;  // its index in the prepared list
};
constexpr size_t kMaxOccluders = 4;  // the largest opaque rectangles; enough for backdrops and bars

// Calls `span(x0, x1)` (inclusive) for the pieces of row `y` that no occluder of a command after
// `command` hides.
template <class Span>
void Unhidden(const std::vector<Occluder>& occluders, int y, int x0, int x1, int64_t command, Span&& span) {
    // Up to four occluders cut a run into at most five pieces; a small stack holds them.
    struct Piece {
        int x0, x1;
        size_t next;
    };
    Piece stack[2 * kMaxOccluders + 2];
    int top = 0;
    stack[top++] = {x0, x1, 0};
    while (top > 0) {
        Piece p = stack[--top];
        size_t k = p.next;
        while (k < occluders.size()) {
            const Occluder& o = occluders[k];
            if (o.command > command && y >= o.box.y0 && y < o.box.y1 && p.x0 < o.box.x1 && o.box.x0 <= p.x1)
                break;
            ++k;
        }
        if (k == occluders.size()) {
            span(p.x0, p.x1);
            continue;
        }
        const PixelBox& b = occluders[k].box;
        if (p.x0 < b.x0) stack[top++] = {p.x0, b.x0 - 1, k + 1};
        if (p.x1 >= b.x1) stack[top++] = {b.x1, p.x1, k + 1};
    }
}

// The longest run of edge pixels a sink is handed at once.
constexpr int kMaxRun = 32;

// Blends coverage spans of one colour into 32-bit pixels (`pitch` pixels a row).
class ColourSpanSink {
public:
    // `hiding`: the occluders to paint around, or null when none lies over the shape.
    ColourSpanSink(uint32_t* pixels, int pitch, const SpanOps& ops, uint32_t rgb, uint32_t a256,
                   const std::vector<Occluder>* hiding, int64_t command)
        : pixels_(pixels),
          pitch_(pitch),
          ops_(&ops),
          rgb_(rgb),
          a256_(a256),
          hiding_(hiding),
          command_(command) {}

    // Pixels x0..x1 (inclusive) of row y, covered by `coverage` of kFullCoverage.
    void Span(int y, int x0, int x1, int coverage) {
        const uint32_t a = (a256_ * static_cast<uint32_t>(coverage) + kFullCoverage / 2) / kFullCoverage;
        if (a == 0) return;
        uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
        if (hiding_ == nullptr)
            Paint(row, x0, x1, a);
        else
            Unhidden(*hiding_, y, x0, x1, command_, [&](int s, int t) { Paint(row, s, t, a); });
    }

    // Pixels x0..x0 + n - 1 of row y, each covered by its own `coverage` (n <= kMaxRun): a run of
    // edge pixels, blended together.
    void Run(int y, int x0, int n, const int* coverage) {
        uint16_t a[kMaxRun];
        for (int i = 0; i < n; ++i)
            a[i] = static_cast<uint16_t>((a256_ * static_cast<uint32_t>(coverage[i]) + kFullCoverage / 2) /
                                         kFullCoverage);
        uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
        auto paint = [&](int s, int t) {
            const uint16_t* each = a + (s - x0);
            if (t - s < kShort)
                for (int x = s; x <= t; ++x) row[x] = BlendPixel(row[x], rgb_, each[x - s]);
            else
                ops_->blendEach(row + s, each, t - s + 1, rgb_);
        };
        if (hiding_ == nullptr)
            paint(x0, x0 + n - 1);
        else
            Unhidden(*hiding_, y, x0, x0 + n - 1, command_, paint);
    }

private:
    // A run this short is done in place: the vector paths' call and set-up cost more.
    static constexpr int kShort = 4;

    void Paint(uint32_t* row, int s, int t, uint32_t a) const {
        if (t - s < kShort) {
            if (a >= 256)
                for (int x = s; x <= t; ++x) row[x] = 0xFF000000u | rgb_;
            else
                for (int x = s; x <= t; ++x) row[x] = BlendPixel(row[x], rgb_, a);
        } else if (a >= 256) {
            ops_->fill(row + s, t - s + 1, 0xFF000000u | rgb_);
        } else {
            ops_->blend(row + s, t - s + 1, rgb_, a);
        }
    }

    uint32_t* pixels_;
    int pitch_;
    const SpanOps* ops_;
    uint32_t rgb_, a256_;
    const std::vector<Occluder>* hiding_;
    int64_t command_;
};

}  // namespace host::raster
