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

// A run of edge pixels: blended together where the sink can, pixel by pixel where it cannot.
template <class Sink>
void HandOnRun(Sink& sink, int y, int x0, int n, const int* coverage) {
    if constexpr (requires { sink.Run(y, x0, n, coverage); })
        sink.Run(y, x0, n, coverage);
    else
        for (int i = 0; i < n; ++i) sink.Span(y, x0 + i, x0 + i, coverage[i]);
}

}  // namespace

void CoverageScanner::RowsOf(const OutlineBounds& bounds, const PixelBox& box, int& y0, int& y1) {
    y0 = std::max(box.y0, FastFloor(bounds.top));
    y1 = std::min(box.y1 - 1, FastCeil(bounds.bottom) - 1);
}

inline CoverageScanner::Columns CoverageScanner::AddPiece(float xa, float xb, int dy, float stepsPerX,
                                                          int xEnd) {
    float xl = std::min(xa, xb), xr = std::max(xa, xb);
    if (xl >= static_cast<float>(xEnd)) return {0, -1};
    auto add = [&](int x, int cover, int area) {
        cover_[static_cast<size_t>(x + 1)] += cover;
        area_[static_cast<size_t>(x + 1)] += area;
    };
    if (xr <= 0) {
        add(-1, dy, 0);
        return {-1, -1};
    }
    const int magnitude = std::abs(dy), sign = dy < 0 ? -1 : 1;
    int done = 0;  // of the height, shared out so far from the left
    const bool fromLeft = xl < 0;
    if (fromLeft) {  // the part left of the target only adds to the cover
        done = std::min(static_cast<int>(-xl * stepsPerX + 0.5f), magnitude);
        add(-1, sign * done, 0);
        xl = 0;
    }
    // Places from here on in 1/kSub of a pixel, whole numbers; columns end at the target's edge.
    const int left = static_cast<int>(xl * kSub + 0.5f);
    const int right = static_cast<int>(std::min(xr, static_cast<float>(xEnd) + 1) * kSub + 0.5f);
    // A straight piece covers the part of its pixel right of it: its height times the share of
    // the pixel's width right of its mean place (both ends counted from the column's left side).
    int c = left >> kSubBits;  // places are not negative here
    const int first = fromLeft ? -1 : c;
    const int last = std::max(c, (right - 1) >> kSubBits);
    if (c == last) {
        const int d = sign * (magnitude - done);
        add(c, d, d * (2 * kSub - (left - c * kSub) - (right - c * kSub)));
        return {first, c};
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
        add(c, d, d * (2 * kSub - (from - c * kSub) - (to - c * kSub)));
        done = reached;
        from = to;
    }
    return {first, std::max(first, c - 1)};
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
    // One slot a column, column -1 (left of the target) first; each row leaves them zero.
    if (cover_.size() < static_cast<size_t>(box.x1) + 2) {
        cover_.assign(static_cast<size_t>(box.x1) + 2, 0);
        area_.assign(static_cast<size_t>(box.x1) + 2, 0);
    }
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
        pieces_.clear();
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
                const Columns touched = AddPiece(xa, xb, (yb - ya) * e.winding, s.stepsPerX, box.x1);
                if (touched.first <= touched.last) pieces_.push_back(touched);
            }
            if (e.xa != e.xb || ya != rowTop || yb != rowBottom)
                sameUntil = y;
            else
                sameUntil = std::min(sameUntil, s.ybSub / kSub - 1);
            if (s.ybSub > rowBottom) active_[kept++] = k;
        }
        active_.resize(kept);
        // The pieces' columns from the left, those that touch or overlap taken together: the
        // pieces of a row come nearly in order.
        for (size_t i = 1; i < pieces_.size(); ++i) {
            const Columns v = pieces_[i];
            size_t j = i;
            for (; j > 0 && pieces_[j - 1].first > v.first; --j) pieces_[j] = pieces_[j - 1];
            pieces_[j] = v;
        }
        // Summed from the left; kept for the rows below that have the same cells.
        const bool keep = y < sameUntil;
        kept_.clear();
        auto span = [&](int x0, int x1, int coverage) {
            if (keep) kept_.push_back({x0, x1, coverage});
            sink.Span(y, x0, x1, coverage);
        };
        auto covered = [](int coverage) { return std::min(std::abs(coverage), kFullCoverage); };
        // Edge pixels side by side (along a shallow edge) go to the sink as one run, unless the
        // row is kept for the rows below.
        int runX = 0, runLength = 0;
        auto endRun = [&] {
            if (runLength == 1)
                span(runX, runX, run_[0]);
            else if (runLength > 1)
                HandOnRun(sink, y, runX, runLength, run_);
            runLength = 0;
        };
        int acc = 0;  // the winding so far, in steps of height
        for (size_t i = 0; i < pieces_.size();) {
            const int from = pieces_[i].first;
            int to = pieces_[i].last;
            for (++i; i < pieces_.size() && pieces_[i].first <= to + 1; ++i)
                to = std::max(to, pieces_[i].last);
            for (int x = from; x <= to; ++x) {
                int& cover = cover_[static_cast<size_t>(x + 1)];
                int& area = area_[static_cast<size_t>(x + 1)];
                // A place a hair left of the box's right side can round to the column past it.
                if (x >= box.x0 && x < box.x1) {
                    const int own = covered(acc * 2 * kSub + area);
                    if (own > 0 && keep) {
                        span(x, x, own);
                    } else if (own > 0) {
                        if (runLength > 0 && (x != runX + runLength || runLength == kMaxRun)) endRun();
                        if (runLength == 0) runX = x;
                        run_[runLength++] = own;
                    }
                }
                acc += cover;
                cover = 0;
                area = 0;
            }
            // The pixels up to the next piece's columns are covered alike.
            const int s = std::max(to + 1, box.x0);
            const int t = (i < pieces_.size() ? std::min(pieces_[i].first, box.x1) : box.x1) - 1;
            if (s <= t && acc != 0) {
                endRun();
                span(s, t, covered(acc * 2 * kSub));
            }
        }
        endRun();
    }
}

template void CoverageScanner::Scan(const std::vector<OutlineEdge>&, const OutlineBounds&, const PixelBox&,
                                    ColourSpanSink&);
template void CoverageScanner::Scan(const std::vector<OutlineEdge>&, const OutlineBounds&, const PixelBox&,
                                    CoverageRows&);

}  // namespace host::raster
