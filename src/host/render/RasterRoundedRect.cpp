/*
 * Draws a rounded rectangle, or a band just inside its edge, as plain spans plus four corner
 * masks. Draw turns down shapes it cannot split this way, paints the stretches between the corners
 * from edge positions alone, then asks CornerMask for each corner that touches the clip box. On a
 * miss, ScanCorner builds the corner's outline through AddOutline, scans it into a mask and splits
 * the mask into pieces that Draw clips and hands to the sink. The working vectors are members
 * overwritten by later calls, so one object cannot serve two draws at once.
 */
#include "host/render/RasterRoundedRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::raster {

namespace {

constexpr int kSub = 256;  // the scan's steps of a pixel

// A place in the scan's steps, rounded as the scan rounds it.
int Steps(float v) {
    return FastFloor(v * kSub + 0.5f);
}

// The steps of pixel `p` (a row or a column) that lie between places a and b.
int Within(int p, int a, int b) {
    // With a = 2688 (place 10.5) and b far beyond, pixel 10 gets 2816 - 2688 = 128 steps and pixel
    // 11 all 256. A pixel outside the stretch comes out negative and is clamped to 0.
    return std::clamp(std::min(b, (p + 1) * kSub) - std::max(a, p * kSub), 0, kSub);
}

// Scans into a mask, `width` pixels a row.
class MaskRows final : public CoverageRows {
public:
    MaskRows(int* coverage, int width) : coverage_(coverage), width_(width) {}
    void Span(int y, int x0, int x1, int coverage) override {
        std::fill(coverage_ + static_cast<ptrdiff_t>(y) * width_ + x0,
                  coverage_ + static_cast<ptrdiff_t>(y) * width_ + x1 + 1, coverage);
    }

private:
    int* coverage_;
    int width_;
};

// Keeps the part of a closed contour on one side of an upright or level line.
template <class Inside, class Cross>
void CutBy(const std::vector<Vec2>& in, std::vector<Vec2>& out, Inside inside, Cross cross) {
    // `in` and `out` must be different vectors, since `out` is emptied first. An empty contour
    // skips the loop, so the modulo never sees a size of zero.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec2 p = in[i], q = in[(i + 1) % in.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out.push_back(p);
        // Reached only when p and q lie on different sides, so they differ along the cut axis and
        // the division in `cross` is not by zero.
        if (pin != qin) out.push_back(cross(p, q));
    }
}

}  // namespace

size_t RoundedRectFill::KeyHash::operator()(const Key& k) const {
    uint64_t h = static_cast<uint64_t>(k.corner) | static_cast<uint64_t>(k.segments) << 2 |
                 static_cast<uint64_t>(k.width) << 20 | static_cast<uint64_t>(k.height) << 42;
    for (float f : {k.x, k.y, k.radius, k.band}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

void RoundedRectFill::AddOutline(float x0, float y0, float x1, float y1, float radius, int segments, int w,
                                 int h, int winding) {
    // Corner by corner round the shape, each arc a quarter turn from one straight edge to the next.
    ring_.clear();
    const float step = 1.5707963f / static_cast<float>(segments);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= segments; ++i) {
            // Both ends of the arc are included, so a corner gives segments + 1 points, and the
            // straight sides come from joining one arc's last point to the next one's first. A
            // radius of 0 (a band as wide as the radius) repeats the centre, and those zero-length
            // edges are dropped below.
            const float c = std::cos(step * static_cast<float>(i)) * radius,
                        s = std::sin(step * static_cast<float>(i)) * radius;
            const Vec2 p = k == 0   ? Vec2{x0 - c, y0 - s}
                           : k == 1 ? Vec2{x1 + s, y0 - c}
                           : k == 2 ? Vec2{x1 + c, y1 + s}
                                    : Vec2{x0 - s, y1 + c};
            ring_.push_back(p);
        }
    // Cut to the box along whole pixels, so what lies outside adds nothing to what lies inside.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto atX = [](float x) {
        return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (x - p.x) / (q.x - p.x) * (q.y - p.y)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), y}; };
    };
    // The four cuts pass the contour back and forth between the two vectors and must end in ring_,
    // which the loop below reads.
    CutBy(
        ring_, cut_, [](Vec2 p) { return p.x >= 0; }, atX(0));
    CutBy(
        cut_, ring_, [fw](Vec2 p) { return p.x <= fw; }, atX(fw));
    CutBy(
        ring_, cut_, [](Vec2 p) { return p.y >= 0; }, atY(0));
    CutBy(
        cut_, ring_, [fh](Vec2 p) { return p.y <= fh; }, atY(fh));
    for (size_t i = 0; i < ring_.size(); ++i) {
        const Vec2 p = ring_[i], q = ring_[(i + 1) % ring_.size()];
        if (p.y == q.y) continue;  // level edges cross no row
        // An edge that climbs is swapped to put its top end first, and its winding negated so that
        // its direction is not lost.
        OutlineEdge e = p.y < q.y ? OutlineEdge{p.x, p.y, q.x, q.y, 0, winding}
                                  : OutlineEdge{q.x, q.y, p.x, p.y, 0, -winding};
        e.dxdy = (e.xb - e.xa) / (e.yb - e.ya);
        edges_.push_back(e);
    }
}

void RoundedRectFill::ScanCorner(const Key& key, Mask& mask) {
    // A shape with this corner, its other corners well outside the corner's box.
    const float far = key.radius + 8;
    float x0 = key.x, y0 = key.y;
    // Corners are numbered clockwise from the top left. The key holds this corner's own centre,
    // which is x1 for the right-hand corners and y1 for the lower ones, so x0 and y0 step back
    // from it.
    if (key.corner == 1 || key.corner == 2) x0 -= far;
    if (key.corner >= 2) y0 -= far;
    const float x1 = x0 + far, y1 = y0 + far;
    edges_.clear();
    AddOutline(x0, y0, x1, y1, key.radius, key.segments, key.width, key.height, 1);
    // The inner outline keeps the same centres but turns the other way, so within it the two
    // windings add up to 0 and only the band remains.
    if (key.band > 0)
        AddOutline(x0, y0, x1, y1, key.radius - key.band, key.segments, key.width, key.height, -1);
    mask.width = key.width;
    mask.height = key.height;
    mask.coverage.assign(static_cast<size_t>(key.width) * key.height, 0);
    mask.pieces.clear();
    if (!edges_.empty()) {
        OutlineBounds b{edges_[0].ya, edges_[0].yb, edges_[0].xa, edges_[0].xa};
        for (const OutlineEdge& e : edges_) {
            b.top = std::min(b.top, e.ya);
            b.bottom = std::max(b.bottom, e.yb);
            b.left = std::min({b.left, e.xa, e.xb});
            b.right = std::max({b.right, e.xa, e.xb});
        }
        MaskRows rows(mask.coverage.data(), key.width);
        scanner_.Scan(edges_, b, {0, 0, key.width, key.height}, static_cast<CoverageRows&>(rows));
    }
    for (int y = 0; y < key.height; ++y) {
        const int* row = mask.coverage.data() + static_cast<ptrdiff_t>(y) * key.width;
        for (int x = 0; x < key.width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const bool whole = row[x] >= kFullCoverage;
            int n = 1;
            // Partly covered runs stop at kMaxRun because the sink's Run copies them into an array
            // of that size: 40 such pixels become pieces of 32 and 8. Whole runs go to Span and
            // need no limit.
            while (x + n < key.width && row[x + n] != 0 && (row[x + n] >= kFullCoverage) == whole &&
                   (whole || n < kMaxRun))
                ++n;
            mask.pieces.push_back({y, x, n, whole});
            x += n;
        }
    }
}

// The reference holds only until the next call, which may grow or clear masks_. index_ stores
// positions, which survive growth, but the two must be cleared together.
const RoundedRectFill::Mask& RoundedRectFill::CornerMask(const Key& key) {
    if (auto found = index_.find(key); found != index_.end()) return masks_[found->second];
    const size_t pixels = static_cast<size_t>(key.width) * static_cast<size_t>(key.height);
    if (pixels_ + pixels > kMostPixels) {
        index_.clear();
        masks_.clear();
        pixels_ = 0;
    }
    pixels_ += pixels;
    masks_.emplace_back();
    ScanCorner(key, masks_.back());
    index_.emplace(key, static_cast<uint32_t>(masks_.size() - 1));
    return masks_.back();
}

bool RoundedRectFill::Draw(const RoundedBox& s, const PixelBox& box, ColourSpanSink& sink) {
    const float rad = s.radius, band = s.band;
    // An infinity or NaN in any one of the six carries into the sum, so a single test is enough.
    if (!std::isfinite(s.left + s.top + s.right + s.bottom + rad + band)) return false;
    // With band <= rad the band's inner edge never passes the corner centres, so its curved parts
    // stay inside the corner boxes.
    if (!(rad > 0) || rad > 256 || s.segments < 1 || s.segments > 256 || band < 0 || band > rad) return false;
    const float x0c = s.left + rad, x1c = s.right - rad, y0c = s.top + rad, y1c = s.bottom - rad;
    // Columns: left corners, the stretch between, right corners; rows likewise.
    const int colL = FastFloor(s.left), colA = FastCeil(x0c), colB = FastFloor(x1c), colR = FastCeil(s.right);
    const int rowT = FastFloor(s.top), rowA = FastCeil(y0c), rowB = FastFloor(y1c), rowE = FastCeil(s.bottom);
    if (colA > colB || rowA > rowB) return false;  // corners that share a pixel are scanned

    auto span = [&](int y, int a, int b, int coverage) {  // pixels a..b-1 of row y
        a = std::max(a, box.x0);
        b = std::min(b, box.x1);
        if (coverage > 0 && a < b) sink.Span(y, a, b - 1, std::min(coverage, kFullCoverage));
    };
    const bool banded = band > 0;
    const int topO = Steps(s.top), bottomO = Steps(s.bottom), leftO = Steps(s.left), rightO = Steps(s.right);
    const int topI = Steps(s.top + band), bottomI = Steps(s.bottom - band), leftI = Steps(s.left + band),
              rightI = Steps(s.right - band);
    // Above and below the middle, between the corners: covered by the row's share alone.
    auto level = [&](int from, int to) {
        for (int y = std::max(from, box.y0); y < std::min(to, box.y1); ++y) {
            // With top 10.5 and band 1, row 10 has 128 - 0 steps, row 11 has 256 - 128 and row 12
            // has 256 - 256, so it paints nothing. Without a band the inner edges equal the outer
            // ones and subtracting would erase the shape, hence the test.
            const int steps = Within(y, topO, bottomO) - (banded ? Within(y, topI, bottomI) : 0);
            span(y, colA, colB, 2 * kSub * steps);
        }
    };
    level(rowT, rowA);
    level(rowB, rowE);
    // The middle rows are alike: the columns' shares, worked out once.
    middle_.clear();
    for (int x = colL; x < colR; ++x) {
        const int steps = Within(x, leftO, rightO) - (banded ? Within(x, leftI, rightI) : 0);
        // The x1 == x test keeps a band's two sides apart: the hollow columns between them add no
        // stretch, so equal coverage alone must not join them.
        if (!middle_.empty() && middle_.back().x1 == x && middle_.back().coverage == 2 * kSub * steps)
            ++middle_.back().x1;
        else if (steps > 0)
            middle_.push_back({x, x + 1, 2 * kSub * steps});
    }
    for (int y = std::max(rowA, box.y0); y < std::min(rowB, box.y1); ++y)
        for (const Stretch& m : middle_) span(y, m.x0, m.x1, m.coverage);

    struct Corner {
        int x, y, w, h;
        float cx, cy;
    };
    // The order must match the corner numbers that ScanCorner tests.
    const Corner corners[4] = {{colL, rowT, colA - colL, rowA - rowT, x0c, y0c},
                               {colB, rowT, colR - colB, rowA - rowT, x1c, y0c},
                               {colB, rowB, colR - colB, rowE - rowB, x1c, y1c},
                               {colL, rowB, colA - colL, rowE - rowB, x0c, y1c}};
    for (int k = 0; k < 4; ++k) {
        const Corner& c = corners[k];
        // Tested before the lookup, so a corner outside the clip box costs no scan.
        if (c.w <= 0 || c.h <= 0 || c.x >= box.x1 || c.x + c.w <= box.x0 || c.y >= box.y1 ||
            c.y + c.h <= box.y0)
            continue;
        const Key key{
            k,   s.segments, c.w, c.h, c.cx - static_cast<float>(c.x), c.cy - static_cast<float>(c.y),
            rad, band};
        // The clip box is not part of the key: the mask covers the whole corner and its pieces are
        // clipped here.
        const Mask& mask = CornerMask(key);
        for (const Piece& p : mask.pieces) {
            const int y = c.y + p.y;
            if (y < box.y0 || y >= box.y1) continue;
            const int a = std::max(c.x + p.x, box.x0), b = std::min(c.x + p.x + p.n, box.x1);
            if (a >= b) continue;
            const int* cov = mask.coverage.data() + static_cast<ptrdiff_t>(p.y) * mask.width + (a - c.x);
            if (p.whole)
                sink.Span(y, a, b - 1, kFullCoverage);
            else if (b - a == 1)
                sink.Span(y, a, a, *cov);
            else
                sink.Run(y, a, b - a, cov);
        }
    }
    return true;
}

}  // namespace host::raster
