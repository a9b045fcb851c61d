#include "host/render/RasterCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/render/RasterSink.h"

namespace host::raster {

namespace {

constexpr int kSubBits = 8;
constexpr int kSub = 1 << kSubBits;               // steps of a pixel in which outline places are counted
static_assert(kFullCoverage == 2 * kSub * kSub);  // a pixel's area, as cells count it

}  // namespace

void CoverageScanner::RowsOf(const OutlineBounds& bounds, const PixelBox& box, int& y0, int& y1) {
    y0 = std::max(box.y0, FastFloor(bounds.top));
    y1 = std::min(box.y1 - 1, FastCeil(bounds.bottom) - 1);
}

inline CoverageScanner::Cell* CoverageScanner::AddPiece(Cell* out, float xa, float xb, int dy,
                                                        float stepsPerX, int xEnd) {
    float xl = std::min(xa, xb), xr = std::max(xa, xb);
    if (xl >= static_cast<float>(xEnd)) return out;
    if (xr <= 0) {
        *out++ = Cell{-1, dy, 0};
        return out;
    }
    const int magnitude = std::abs(dy), sign = dy < 0 ? -1 : 1;
    int done = 0;  // of the height, shared out so far from the left
    if (xl < 0) {  // the part left of the target only adds to the cover
        done = std::min(static_cast<int>(-xl * stepsPerX + 0.5f), magnitude);
        *out++ = Cell{-1, sign * done, 0};
        xl = 0;
    }
    // Places from here on in 1/kSub of a pixel, whole numbers; columns end at the target's edge.
    const int left = static_cast<int>(xl * kSub + 0.5f);
    const int right = static_cast<int>(std::min(xr, static_cast<float>(xEnd) + 1) * kSub + 0.5f);
    // A straight piece covers the part of its pixel right of it: its height times the share of
    // the pixel's width right of its mean place (both ends counted from the column's left side).
    int c = left >> kSubBits;  // places are not negative here
    const int last = std::max(c, (right - 1) >> kSubBits);
    if (c == last) {
        const int d = sign * (magnitude - done);
        *out++ = Cell{c, d, d * (2 * kSub - (left - c * kSub) - (right - c * kSub))};
        return out;
    }
    // Across several columns: the height reached at each column's right side is rounded once, so
    // the shares add up to the whole. Places and slope come from the same line, so a share is
    // never much more than the piece's height (pinned places keep it so).
    const float perStep = stepsPerX / kSub;
    const int start = done;
    for (int from = left; c <= last && c < xEnd; ++c) {
        const int to = std::min(right, (c + 1) * kSub);
        const int reached =
            c == last ? magnitude
                      : std::clamp(start + static_cast<int>(static_cast<float>(to - left) * perStep + 0.5f),
                                   done, magnitude);
        const int d = sign * (reached - done);
        *out++ = Cell{c, d, d * (2 * kSub - (from - c * kSub) - (to - c * kSub))};
        done = reached;
        from = to;
    }
    return out;
}

template <class Sink>
void CoverageScanner::Scan(const std::vector<OutlineEdge>& edges, const OutlineBounds& bounds,
                           const PixelBox& box, Sink& sink) {
    int row0 = 0, row1 = 0;
    RowsOf(bounds, box, row0, row1);
    if (row0 > row1 || FastCeil(bounds.right) <= box.x0 || FastFloor(bounds.left) >= box.x1) return;

    // Heights in whole steps, clamped a little outside the rows scanned, and edges by the first
    // row they cross.
    const float lo = static_cast<float>(row0 - 1), hi = static_cast<float>(row1 + 2);
    startsAt_.assign(static_cast<size_t>(row1 - row0 + 1), kNoEdge);
    nextEdge_.resize(edges.size());
    scan_.resize(edges.size());
    for (uint32_t k = 0; k < edges.size(); ++k) {
        const OutlineEdge& e = edges[k];
        EdgeScan& s = scan_[k];
        s.xa = e.xa;
        s.ya = e.ya;
        s.xb = e.xb;
        s.yb = e.yb;
        s.dxdy = e.dxdy;
        s.winding = e.winding;
        s.stepsPerX = e.dxdy != 0 ? std::fabs(kSub / e.dxdy) : 0.0f;
        s.yaSub = FastFloor(std::clamp(e.ya, lo, hi) * kSub + 0.5f);
        s.ybSub = FastFloor(std::clamp(e.yb, lo, hi) * kSub + 0.5f);
        const int first = std::max(row0, FastFloor(e.ya));
        if (s.yaSub >= s.ybSub || first > row1 || s.ybSub <= row0 * kSub) continue;
        nextEdge_[k] = startsAt_[static_cast<size_t>(first - row0)];
        startsAt_[static_cast<size_t>(first - row0)] = k;
    }

    active_.clear();
    kept_.clear();
    Cell* last = cells_.data();
    const float widest = static_cast<float>(box.x1 + 1);
    int sameUntil = row0 - 1;  // rows crossed only by the same upright edges have the same cells
    for (int y = row0; y <= row1; ++y) {
        const int rowTop = y * kSub, rowBottom = rowTop + kSub;
        const uint32_t starting = startsAt_[static_cast<size_t>(y - row0)];
        if (y <= sameUntil && starting == kNoEdge) {
            // Edges ending at this row's foot leave after it.
            size_t kept = 0;
            for (uint32_t k : active_)
                if (scan_[k].ybSub > rowBottom) active_[kept++] = k;
            active_.resize(kept);
            for (const Kept& s : kept_) sink.Span(y, s.x0, s.x1, s.coverage);
            continue;
        }
        for (uint32_t k = starting; k != kNoEdge; k = nextEdge_[k]) {
            active_.push_back(k);
            EdgeScan& e = scan_[k];
            e.xAtRow = e.xa + (static_cast<float>(rowTop) / kSub - e.ya) * e.dxdy;  // when it began above
        }
        last = cells_.data();
        sameUntil = row1;
        size_t kept = 0;
        for (uint32_t k : active_) {
            EdgeScan& s = scan_[k];
            const EdgeScan& e = s;
            const int ya = std::max(s.yaSub, rowTop), yb = std::min(s.ybSub, rowBottom);
            if (ya < yb) {
                // Where it leaves a row is where it enters the next, worked out once.
                const float xa = ya == s.yaSub ? e.xa : s.xAtRow;
                const float xb =
                    yb == s.ybSub ? e.xb : e.xa + (static_cast<float>(yb) / kSub - e.ya) * e.dxdy;
                s.xAtRow = xb;
                // Room for its columns inside the box, and column -1.
                const float need = std::min(std::fabs(xb - xa), widest) + 4;
                if (need > static_cast<float>(cells_.data() + cells_.size() - last)) {
                    const size_t used = static_cast<size_t>(last - cells_.data());
                    cells_.resize(std::max(used + static_cast<size_t>(need), 2 * cells_.size()));
                    last = cells_.data() + used;
                }
                last = AddPiece(last, xa, xb, (yb - ya) * e.winding, s.stepsPerX, box.x1);
            }
            if (e.xa != e.xb || ya != rowTop || yb != rowBottom)
                sameUntil = y;
            else
                sameUntil = std::min(sameUntil, s.ybSub / kSub - 1);
            if (s.ybSub > rowBottom) active_[kept++] = k;
        }
        active_.resize(kept);
        Cell* const first = cells_.data();
        if (last - first <= 16) {
            for (Cell* c = first + 1; c < last; ++c) {
                const Cell v = *c;
                Cell* d = c;
                for (; d > first && d[-1].x > v.x; --d) d[0] = d[-1];
                *d = v;
            }
        } else {
            std::sort(first, last, [](const Cell& l, const Cell& r) { return l.x < r.x; });
        }

        // Summed from the left; kept for the rows below that have the same cells.
        const bool keep = y < sameUntil;
        kept_.clear();
        auto span = [&](int x0, int x1, int coverage) {
            if (keep) kept_.push_back({x0, x1, coverage});
            sink.Span(y, x0, x1, coverage);
        };
        auto covered = [](int coverage) { return std::min(std::abs(coverage), kFullCoverage); };
        int acc = 0;  // the winding so far, in steps of height
        for (const Cell* c = first; c < last;) {
            const int x = c->x;
            int cover = 0, area = 0;
            for (; c < last && c->x == x; ++c) {
                cover += c->cover;
                area += c->area;
            }
            if (x >= box.x0) {
                const int own = covered(acc * 2 * kSub + area);
                if (own > 0) span(x, x, own);
            }
            acc += cover;
            // The pixels up to the next cell are covered alike.
            const int s = std::max(x + 1, box.x0), t = (c < last ? std::min(c->x, box.x1) : box.x1) - 1;
            if (s <= t && acc != 0) span(s, t, covered(acc * 2 * kSub));
        }
    }
}

template void CoverageScanner::Scan(const std::vector<OutlineEdge>&, const OutlineBounds&, const PixelBox&,
                                    ColourSpanSink&);
template void CoverageScanner::Scan(const std::vector<OutlineEdge>&, const OutlineBounds&, const PixelBox&,
                                    CoverageRows&);

}  // namespace host::raster
