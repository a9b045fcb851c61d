#include "host/render/RasterOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/RasterMath.h"

namespace host::raster {

void OutlineBuilder::StartTable(size_t entries) {
    // Under half full; slots of earlier uses count as empty by their stamp, so it is never cleared.
    slots_ = 1;
    while (slots_ < 2 * entries + 1) slots_ *= 2;
    if (table_.size() < slots_) table_.resize(slots_);
    if (++stamp_ == 0) {
        for (Slot& slot : table_) slot.stamp = 0;
        stamp_ = 1;
    }
}

uint32_t OutlineBuilder::SlotOf(Vec2 a, Vec2 b) {
    uint64_t p = Bits(a), q = Bits(b);
    if (q < p) std::swap(p, q);
    const size_t mask = slots_ - 1;
    for (size_t i = Mix(p * 31 + q) & mask;; i = (i + 1) & mask) {
        Slot& s = table_[i];
        if (s.stamp != stamp_) {
            s = {p, q, 0, stamp_};
            return static_cast<uint32_t>(i);
        }
        if (s.from == p && s.to == q) return static_cast<uint32_t>(i);
    }
}

// A vertex whose triangles close a full fan around it is inside, and so are all its edges: each
// neighbour turns up twice in its fan, so the exclusive-or of its triangles' other corners is
// zero; an open fan leaves its two distinct end neighbours. Only edges between two vertices that
// are not surrounded are looked up by position.
void OutlineBuilder::Start(const uint32_t* idx, uint32_t indexCount, uint32_t vertexCount) {
    vertexTurn_.assign(vertexCount, 0);
    for (uint32_t t = 0; t + 2 < indexCount; t += 3) {
        uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        vertexTurn_[a] ^= b ^ c;
        vertexTurn_[b] ^= a ^ c;
        vertexTurn_[c] ^= a ^ b;
    }
}

bool OutlineBuilder::RunsApart(const Vertex* v, const uint32_t* idx, uint32_t vertexCount,
                               const std::vector<TriangleRun>& runs) {
    if (runs.size() == 1) return true;
    constexpr uint32_t kNoRun = 0xFFFFFFFFu;
    vertexRun_.assign(vertexCount, kNoRun);
    for (uint32_t r = 0; r < runs.size(); ++r)
        for (uint32_t t = runs[r].from; t < runs[r].to; ++t) {
            const uint32_t k = idx[t];
            if (k >= vertexCount) continue;
            if (vertexRun_[k] != kNoRun && vertexRun_[k] != r) return false;
            vertexRun_[k] = r;
        }
    // No place of one run's vertices may turn up in another run: then no edge can be shared.
    StartTable(vertexCount);
    const size_t mask = slots_ - 1;
    for (uint32_t k = 0; k < vertexCount; ++k) {
        if (vertexRun_[k] == kNoRun) continue;
        const uint64_t place = Bits(v[k].position);
        for (size_t i = Mix(place) & mask;; i = (i + 1) & mask) {
            Slot& s = table_[i];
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

void OutlineBuilder::FindOutline(const Vertex* v, const uint32_t* idx, uint32_t indexCount,
                                 uint32_t vertexCount) {
    anyCandidate_ = false;
    for (uint32_t k = 0; k < vertexCount && !anyCandidate_; ++k)
        anyCandidate_ = vertexTurn_[k] != 0 && v[k].color.a > 0;
    if (!anyCandidate_) return;
    auto candidate = [&](uint32_t p, uint32_t q) {
        return vertexTurn_[p] != 0 && vertexTurn_[q] != 0 && (v[p].color.a > 0 || v[q].color.a > 0);
    };
    auto valid = [&](uint32_t t) {
        return idx[t] < vertexCount && idx[t + 1] < vertexCount && idx[t + 2] < vertexCount;
    };
    // Every index starts at most one edge.
    StartTable(static_cast<size_t>(indexCount));
    // Each triangle edge remembers its slot, so that drawing reads its count without a lookup.
    edgeSlot_.resize(indexCount);
    for (uint32_t t = 0; t < indexCount; t += 3) {
        const bool whole = t + 2 < indexCount && valid(t);
        for (uint32_t e = 0; e < 3 && t + e < indexCount; ++e) {
            edgeSlot_[t + e] = kNoSlot;
            if (!whole) continue;
            const uint32_t p = idx[t + e], q = idx[t + (e + 1) % 3];
            if (!candidate(p, q)) continue;
            const uint32_t slot = SlotOf(v[p].position, v[q].position);
            ++table_[slot].uses;
            edgeSlot_[t + e] = slot;
        }
    }
}

bool OutlineBuilder::RunOutline(const Corner* corners, const uint32_t* idx, uint32_t from, uint32_t to,
                                EdgeChoice choice) {
    // The edges kept, each turned the way its triangle turns, enclose what the triangles cover
    // exactly when their signed area is the triangles' own. Edges two triangles share in
    // opposite turns cancel out, so keeping some of them costs time only.
    edges_.clear();
    double tiles = 0, enclosed = 0;
    float top = std::numeric_limits<float>::max(), bottom = -top, left = top, right = -top;
    auto turnOf = [&](uint32_t t) {
        const Corner *c0 = &corners[idx[t]], *c1 = &corners[idx[t + 1]], *c2 = &corners[idx[t + 2]];
        return static_cast<double>(c1->x - c0->x) * (c2->y - c0->y) -
               static_cast<double>(c1->y - c0->y) * (c2->x - c0->x);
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
        const Corner* c[3] = {&corners[idx[t]], &corners[idx[t + 1]], &corners[idx[t + 2]]};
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
            OutlineEdge e = p.y < q.y ? OutlineEdge{p.x, p.y, q.x, q.y, 0, turn}
                                      : OutlineEdge{q.x, q.y, p.x, p.y, 0, -turn};
            e.dxdy = (e.xb - e.xa) / (e.yb - e.ya);
            edges_.push_back(e);
            top = std::min(top, e.ya);
            bottom = std::max(bottom, e.yb);
            left = std::min({left, e.xa, e.xb});
            right = std::max({right, e.xa, e.xb});
        }
    }
    bounds_ = {top, bottom, left, right};
    return tiles > 0 && std::fabs(enclosed - tiles) <= 1e-3 * tiles;
}

}  // namespace host::raster
