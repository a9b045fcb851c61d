// Runs of one colour filled as the shape their edges enclose: each row's cells (where edges cross
// its pixels) summed from the left give every pixel its exact share of the shape.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/RasterMath.h"
#include "host/render/SoftwareRasterizer.h"

namespace host {

using namespace raster;

namespace {

constexpr int kSubBits = 8;
constexpr int kSub = 1 << kSubBits;      // steps of a pixel in which outline places are counted
constexpr int kWhole = 2 * kSub * kSub;  // a pixel's area in the units cells count it in

}  // namespace

bool SoftwareRasterizer::RunsApart(const Vertex* v, const uint32_t* idx) {
    if (runs_.size() == 1) return true;
    constexpr uint32_t kNoRun = 0xFFFFFFFFu;
    vertexRun_.assign(corners_.size(), kNoRun);
    for (uint32_t r = 0; r < runs_.size(); ++r)
        for (uint32_t t = runs_[r].from; t < runs_[r].to; ++t) {
            const uint32_t k = idx[t];
            if (k >= corners_.size()) continue;
            if (vertexRun_[k] != kNoRun && vertexRun_[k] != r) return false;
            vertexRun_[k] = r;
        }
    // No place of one run's vertices may turn up in another run: then no edge can be shared.
    StartTable(corners_.size());
    const size_t mask = slots_ - 1;
    for (uint32_t k = 0; k < corners_.size(); ++k) {
        if (vertexRun_[k] == kNoRun) continue;
        const uint64_t place = Bits(v[k].position);
        for (size_t i = Mix(place) & mask;; i = (i + 1) & mask) {
            EdgeSlot& s = edges_[i];
            if (s.stamp != stamp_) {
                s = {place, vertexRun_[k], 0, stamp_};
                break;
            }
            if (s.from == place) {
                if (s.to != vertexRun_[k]) return false;
                break;
            }
        }
    }
    return true;
}

inline SoftwareRasterizer::Cell* SoftwareRasterizer::AddPiece(Cell* out, float xa, float xb, int dy,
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

bool SoftwareRasterizer::FillOneColour(const uint32_t* idx, uint32_t from, uint32_t to, const Box& box,
                                       int64_t command, EdgeChoice choice) {
    // The edges kept, each turned the way its triangle turns, enclose what the triangles cover
    // exactly when their signed area is the triangles' own: edges the run shares with another
    // run, or folds, break that. Edges two triangles share in opposite turns cancel out, so
    // keeping some of them costs time only.
    outline_.clear();
    double tiles = 0, enclosed = 0;
    float top = std::numeric_limits<float>::max(), bottom = -top, left = top, right = -top;
    auto turnOf = [&](uint32_t t) {
        const Corner *c0 = &corners_[idx[t]], *c1 = &corners_[idx[t + 1]], *c2 = &corners_[idx[t + 2]];
        const double area = static_cast<double>(c1->x - c0->x) * (c2->y - c0->y) -
                            static_cast<double>(c1->y - c0->y) * (c2->x - c0->x);
        return area;
    };
    // Without an outline pass: edges at a vertex its triangles surround are inside, and so is an
    // edge a triangle shortly after has the other way round (where fans and strips put them).
    const uint32_t count = (to - from) / 3;
    // Each edge as its two vertices in the way its triangle turns; a cancelled one is marked.
    constexpr uint64_t kFlat = ~uint64_t{0}, kCancelled = kFlat - 1;
    if (choice == EdgeChoice::Uncancelled) {
        triangleArea_.resize(count);
        turned_.resize(3 * static_cast<size_t>(count));
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t* k = idx + from + 3 * i;
            const double area = turnOf(from + 3 * i);
            triangleArea_[i] = area;
            for (uint32_t j = 0; j < 3; ++j) {
                const uint64_t p = k[j], q = k[(j + 1) % 3];
                turned_[3 * i + j] = area == 0 ? kFlat : (area > 0 ? p << 32 | q : q << 32 | p);
            }
        }
    }
    for (uint32_t t = from; t < to; t += 3) {
        const uint32_t i = (t - from) / 3;
        const double area = choice == EdgeChoice::Uncancelled ? triangleArea_[i] : turnOf(t);
        if (area == 0) continue;
        const Corner* c[3] = {&corners_[idx[t]], &corners_[idx[t + 1]], &corners_[idx[t + 2]]};
        tiles += std::fabs(area);
        const int turn = area > 0 ? 1 : -1;
        for (uint32_t j = 0; j < 3; ++j) {
            if (choice == EdgeChoice::Outline) {
                if (!IsOutline(t + j)) continue;
            } else {
                const uint64_t key = turned_[3 * i + j];
                if (key == kCancelled || vertexTurn_[idx[t + j]] == 0 ||
                    vertexTurn_[idx[t + (j + 1) % 3]] == 0)
                    continue;
                const uint64_t reversed = key << 32 | key >> 32;
                bool paired = false;
                for (uint32_t ahead : {1u, 3u, 5u}) {
                    if (i + ahead >= count) break;
                    uint64_t* n = turned_.data() + 3 * (i + ahead);
                    for (uint32_t k = 0; k < 3; ++k)
                        if (n[k] == reversed) {
                            n[k] = kCancelled;
                            paired = true;
                            break;
                        }
                    if (paired) break;
                }
                if (paired) continue;
            }
            const Corner &p = *c[j], &q = *c[(j + 1) % 3];
            enclosed += turn * (static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y);
            if (p.y == q.y) continue;  // level edges cross no row
            OutlineEdge e = p.y < q.y ? OutlineEdge{p.x, p.y, q.x, q.y, 0, 0, 0, 0, 0, turn}
                                      : OutlineEdge{q.x, q.y, p.x, p.y, 0, 0, 0, 0, 0, -turn};
            e.dxdy = (e.xb - e.xa) / (e.yb - e.ya);
            e.stepsPerX = e.dxdy != 0 ? std::fabs(kSub / e.dxdy) : 0.0f;
            outline_.push_back(e);
            top = std::min(top, e.ya);
            bottom = std::max(bottom, e.yb);
            left = std::min({left, e.xa, e.xb});
            right = std::max({right, e.xa, e.xb});
        }
    }
    if (!(tiles > 0) || !(std::fabs(enclosed - tiles) <= 1e-3 * tiles)) return false;
    const int row0 = std::max(box.y0, FastFloor(top)), row1 = std::min(box.y1 - 1, FastCeil(bottom) - 1);
    if (row0 > row1 || FastCeil(right) <= box.x0 || FastFloor(left) >= box.x1) return true;

    // Heights in 1/kSub of a pixel, so that the pieces of an outline add up exactly: a row inside
    // covers its pixels wholly, and the sums do not depend on the order of the cells.
    const float lo = static_cast<float>(row0 - 1), hi = static_cast<float>(row1 + 2);
    const size_t rows = static_cast<size_t>(row1 - row0 + 1);
    startsAt_.assign(rows, kNoEdge);
    nextEdge_.resize(outline_.size());
    for (uint32_t k = 0; k < outline_.size(); ++k) {
        OutlineEdge& e = outline_[k];
        e.yaSub = FastFloor(std::clamp(e.ya, lo, hi) * kSub + 0.5f);
        e.ybSub = FastFloor(std::clamp(e.yb, lo, hi) * kSub + 0.5f);
        const int first = std::max(row0, FastFloor(e.ya));
        if (e.yaSub >= e.ybSub || first > row1 || e.ybSub <= row0 * kSub) continue;
        nextEdge_[k] = startsAt_[static_cast<size_t>(first - row0)];
        startsAt_[static_cast<size_t>(first - row0)] = k;
    }

    const Color& colour = *corners_[idx[from]].color;
    const uint32_t rgb = Rgb(colour), a256 = Channel(colour.a, 256);
    // Coverage in 1/kWhole of a pixel to an opacity of 0..256.
    auto alphaOf = [&](int coverage) {
        const uint32_t c = static_cast<uint32_t>(std::min(std::abs(coverage), kWhole));
        return (a256 * c + kWhole / 2) / kWhole;
    };
    // Only a later opaque rectangle over these pixels makes a row's pieces worth cutting.
    bool hidden = false;
    for (const Occluder& o : occluders_)
        hidden = hidden || (o.command > command && o.box.y0 <= row1 && row0 < o.box.y1 &&
                            o.box.x0 < FastCeil(right) + 1 && FastFloor(left) - 1 < o.box.x1);
    active_.clear();
    Cell* last = nullptr;
    const float widest = static_cast<float>(box.x1 + 1);
    int sameUntil = row0 - 1;  // rows crossed only by the same upright edges have the same cells
    bool replay = false;       // and paint what paints_ holds
    for (int y = row0; y <= row1; ++y) {
        const int rowTop = y * kSub, rowBottom = rowTop + kSub;
        const uint32_t starting = startsAt_[static_cast<size_t>(y - row0)];
        const bool same = y <= sameUntil && starting == kNoEdge;
        if (same) {
            // Edges ending at this row's foot leave after it.
            size_t kept = 0;
            for (uint32_t k : active_)
                if (outline_[k].ybSub > rowBottom) active_[kept++] = k;
            active_.resize(kept);
        } else {
            for (uint32_t k = starting; k != kNoEdge; k = nextEdge_[k]) {
                OutlineEdge& e = outline_[k];
                active_.push_back(k);
                e.xAtRow = e.xa + (static_cast<float>(rowTop) / kSub - e.ya) * e.dxdy;  // when it began above
            }
            last = cells_.data();
            sameUntil = row1;
            size_t kept = 0;
            for (uint32_t k : active_) {
                OutlineEdge& e = outline_[k];
                const int ya = std::max(e.yaSub, rowTop), yb = std::min(e.ybSub, rowBottom);
                if (ya < yb) {
                    // Where it leaves a row is where it enters the next, worked out once.
                    const float xa = ya == e.yaSub ? e.xa : e.xAtRow;
                    const float xb =
                        yb == e.ybSub ? e.xb : e.xa + (static_cast<float>(yb) / kSub - e.ya) * e.dxdy;
                    e.xAtRow = xb;
                    // Room for its columns inside the box, and column -1.
                    const float need = std::min(std::fabs(xb - xa), widest) + 4;
                    if (need > static_cast<float>(cells_.data() + cells_.size() - last)) {
                        const size_t used = static_cast<size_t>(last - cells_.data());
                        cells_.resize(std::max(used + static_cast<size_t>(need), 2 * cells_.size()));
                        last = cells_.data() + used;
                    }
                    last = AddPiece(last, xa, xb, (yb - ya) * e.winding, e.stepsPerX, box.x1);
                }
                if (e.xa != e.xb || ya != rowTop || yb != rowBottom)
                    sameUntil = y;
                else
                    sameUntil = std::min(sameUntil, e.ybSub / kSub - 1);
                if (e.ybSub > rowBottom) active_[kept++] = k;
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
        }
        Cell* const first = cells_.data();
        if (first == last) continue;
        uint32_t* rowPixels = pixels_ + static_cast<size_t>(y) * pitch_;
        auto span = [&](int s, int t, uint32_t a) {
            if (a >= 256)
                spans_->fill(rowPixels + s, t - s + 1, 0xFF000000u | rgb);
            else
                spans_->blend(rowPixels + s, t - s + 1, rgb, a);
        };
        if (same && replay) {  // the row above's pixels and spans, as they were worked out
            for (const Paint& o : paints_)
                if (o.s == o.t)
                    rowPixels[o.s] = raster::BlendPixel(rowPixels[o.s], rgb, o.a);
                else
                    span(o.s, o.t, o.a);
            continue;
        }
        // Rows below that have the same cells paint what this one paints.
        replay = !hidden && y < sameUntil;
        paints_.clear();
        int acc = 0;  // the winding so far, in 1/kSub
        for (Cell* c = first; c < last;) {
            const int x = c->x;
            int cover = 0, area = 0;
            for (; c < last && c->x == x; ++c) {
                cover += c->cover;
                area += c->area;
            }
            if (x >= box.x0) {
                const uint32_t a = alphaOf(acc * 2 * kSub + area);
                if (a > 0) {
                    if (replay) paints_.push_back({x, x, a});
                    if (!hidden)
                        rowPixels[x] = raster::BlendPixel(rowPixels[x], rgb, a);
                    else
                        Unhidden(y, x, x, command,
                                 [&](int, int) { rowPixels[x] = raster::BlendPixel(rowPixels[x], rgb, a); });
                }
            }
            acc += cover;
            // The pixels up to the next cell are covered alike.
            const int s = std::max(x + 1, box.x0), t = (c < last ? std::min(c->x, box.x1) : box.x1) - 1;
            if (s > t || acc == 0) continue;
            const uint32_t a = alphaOf(acc * 2 * kSub);
            if (a == 0) continue;
            if (replay) paints_.push_back({s, t, a});
            if (!hidden)
                span(s, t, a);
            else
                Unhidden(y, s, t, command, [&](int u, int v) { span(u, v, a); });
        }
    }
    return true;
}

}  // namespace host
