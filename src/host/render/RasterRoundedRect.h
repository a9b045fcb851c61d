#pragma once
// Rounded rectangles and the outline bands inside them, drawn with no outline scan: the rows
// between the corners are spans worked out from the straight edges, and each corner blends a
// coverage mask kept from frame to frame. A corner's coverage depends only on its radius, band,
// segments and where it lies within its pixel, so a panel that stays put (or moves by whole
// pixels) scans each corner once. The masks come from the coverage scanner itself, so the
// pixels are the scan's, give or take a 1/256 step of a place rounded the other way.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/math/Vec.h"
#include "host/render/RasterCoverage.h"
#include "host/render/RasterMath.h"
#include "host/render/RasterOutline.h"
#include "host/render/RasterSink.h"

namespace host::raster {

// Row space (x right, y down), pixels.
struct RoundedBox {
    float left, top, right, bottom;
    float radius;  // at most half the shorter side
    float band;    // 0 fills the shape; else the band this wide inside its edge
    int segments;  // per corner
};

class RoundedRectFill {
public:
    // Draws `shape` over the pixels of `box` into `sink`. False, with nothing drawn, for shapes
    // it does not take (corners that meet, bands wider than the radius, huge corners): those are
    // scanned.
    bool Draw(const RoundedBox& shape, const PixelBox& box, ColourSpanSink& sink);
    size_t CachedCorners() const { return masks_.size(); }

private:
    struct Key {
        int corner, segments, width, height;
        float x, y, radius, band;  // the corner's centre within its box
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // A row's stretch of mask pixels: wholly covered ones as a span, others as a run.
    struct Piece {
        int y, x, n;
        bool whole;
    };
    struct Mask {
        int width = 0, height = 0;
        std::vector<int> coverage;
        std::vector<Piece> pieces;
    };
    // A run of columns covered alike in the rows between the corners.
    struct Stretch {
        int x0, x1, coverage;
    };

    const Mask& CornerMask(const Key& key);
    void ScanCorner(const Key& key, Mask& mask);
    // The outline of a rounded rectangle with corner centres (x0, y0) and (x1, y1), cut to the
    // box (0, 0)-(w, h), appended to edges_ turning `winding`'s way.
    void AddOutline(float x0, float y0, float x1, float y1, float radius, int segments, int w, int h,
                    int winding);

    // The masks are dropped all together when they would hold more pixels than this.
    static constexpr size_t kMostPixels = size_t{1} << 20;
    std::unordered_map<Key, uint32_t, KeyHash> index_;
    std::vector<Mask> masks_;
    size_t pixels_ = 0;  // the masks' pixels
    CoverageScanner scanner_;
    std::vector<OutlineEdge> edges_;
    std::vector<Vec2> ring_, cut_;
    std::vector<Stretch> middle_;
};

}  // namespace host::raster
