#include "host/render/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "host/ui/MeshGraphic.h"

namespace host {

namespace {

constexpr float kFeather = 0.5f;  // half of the 1-pixel soft edge, each side of the true edge
constexpr float kPi = std::numbers::pi_v<float>;

Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 1e-6f ? v / len : Vec2{0, 0};
}
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// Outward offset directions of a counter-clockwise closed contour, miter-scaled so that moving a
// vertex by one unit moves both its edges by one unit (limited at sharp corners).
void MiterOffsets(const std::vector<Vec2>& p, std::vector<Vec2>& out) {
    size_t n = p.size();
    thread_local std::vector<Vec2> edge;
    edge.resize(n);
    size_t lastValid = n;
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = p[i + 1 < n ? i + 1 : 0] - p[i];
        float len = d.Length();
        if (len > 1e-4f) {
            edge[i] = Vec2{d.y, -d.x} / len;
            lastValid = i;
        } else {
            edge[i] = Vec2{0, 0};
        }
    }
    if (lastValid == n) {
        out.assign(n, Vec2{0, 0});
        return;
    }
    // Zero-length edges (collapsed corners of an inset contour) borrow the previous normal.
    Vec2 carry = edge[lastValid];
    for (size_t i = 0; i < n; ++i) {
        if (edge[i].x == 0 && edge[i].y == 0) edge[i] = carry;
        else carry = edge[i];
    }
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 n1 = edge[i == 0 ? n - 1 : i - 1], n2 = edge[i];
        Vec2 m = Normalized(n1 + n2);
        if (m.x == 0 && m.y == 0) m = n2;
        float cosHalf = std::max(Dot(m, n2), 0.35f);
        out[i] = m / cosHalf;
    }
}

std::vector<Vec2> WithoutRepeats(std::vector<Vec2> p, bool closed) {
    std::vector<Vec2> out;
    out.reserve(p.size());
    for (Vec2 v : p)
        if (out.empty() || Vec2::Distance(out.back(), v) > 1e-3f) out.push_back(v);
    if (closed && out.size() > 1 && Vec2::Distance(out.front(), out.back()) <= 1e-3f) out.pop_back();
    return out;
}

}  // namespace

ShapePainter::ShapePainter(DrawList& list, const Affine& toWorld)
    : list_(list), toWorld_(toWorld), pixelScale_(std::sqrt(std::fabs(toWorld.Determinant()))) {}

int ShapePainter::SegmentsFor(float localRadius, float sweepDegrees) const {
    float px = std::fabs(localRadius) * pixelScale_;
    float length = px * std::fabs(sweepDegrees) * kPi / 180.0f;
    // Chords short enough that they stray at most a tenth of a pixel from the true curve.
    float chord = std::clamp(std::sqrt(0.8f * px), 1.5f, 24.0f);
    int byLength = static_cast<int>(std::ceil(length / chord));
    int minimum = std::max(2, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / 30.0f)));
    return std::clamp(byLength, minimum, 256);
}

std::vector<Vec2> ShapePainter::ToWorld(std::span<const Vec2> local) const {
    std::vector<Vec2> out;
    out.reserve(local.size());
    for (Vec2 p : local) out.push_back(toWorld_.Apply(p));
    return out;
}

std::vector<Vec2> ShapePainter::RoundedRectContour(const Rect& r, float radius, int segments) const {
    float rad = std::clamp(radius, 0.0f, std::max(std::min(r.width, r.height) * 0.5f, 0.0f));
    int seg = segments >= 0 ? segments : (rad > 0 ? SegmentsFor(rad, 90) : 0);
    if (seg == 0) return {{r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}};
    const Vec2 centers[4] = {{r.xMax() - rad, r.yMin() + rad},
                             {r.xMax() - rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMin() + rad}};
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(4 * (seg + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= seg; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kPi / 180.0f;
            out.push_back(centers[corner] + Vec2{std::cos(a), std::sin(a)} * rad);
        }
    }
    return out;
}

std::vector<Vec2> ShapePainter::EllipseContour(const Rect& r, int segments) const {
    Vec2 c = r.Center();
    float rx = r.width * 0.5f, ry = r.height * 0.5f;
    int seg = segments > 0 ? segments : std::max(12, SegmentsFor(std::max(rx, ry), 360));
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(seg));
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> ShapePainter::ArcPoints(Vec2 center, float radius, float startDegrees, float sweepDegrees) const {
    int seg = SegmentsFor(radius, sweepDegrees);
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(seg + 1));
    for (int i = 0; i <= seg; ++i) {
        float a = (startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(seg)) * kPi / 180.0f;
        out.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return out;
}

std::vector<Vec2> ShapePainter::ClipLeftOf(std::span<const Vec2> contour, float maxX) {
    std::vector<Vec2> out;
    size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = contour[i], b = contour[(i + 1) % n];
        bool ina = a.x <= maxX, inb = b.x <= maxX;
        if (ina) out.push_back(a);
        if (ina != inb) {
            float t = (maxX - a.x) / (b.x - a.x);
            out.push_back(Vec2::Lerp(a, b, t));
        }
    }
    return out;
}

void ShapePainter::FillRect(const Rect& r, Color c) { FillRoundedRect(r, 0, c); }

void ShapePainter::FillRoundedRect(const Rect& r, float radius, Color c) {
    auto contour = RoundedRectContour(r, radius);
    FillPolygon(contour, r.Center(), c);
}

void ShapePainter::FillEllipse(const Rect& r, Color c) {
    auto contour = EllipseContour(r);
    FillPolygon(contour, r.Center(), c);
}

void ShapePainter::FillCircle(Vec2 center, float radius, Color c) {
    FillEllipse(Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius), c);
}

void ShapePainter::FillPolygon(std::span<const Vec2> contour, Color c) {
    if (contour.empty()) return;
    Vec2 sum;
    for (Vec2 p : contour) sum += p;
    FillPolygon(contour, sum / static_cast<float>(contour.size()), c);
}

void ShapePainter::FillPolygon(std::span<const Vec2> contour, Vec2 center, Color c) {
    if (c.a <= 0 || contour.size() < 3) return;
    FillWorld(ToWorld(contour), toWorld_.Apply(center), c);
}

void ShapePainter::FillWorld(std::vector<Vec2> p, Vec2 center, Color c) {
    p = WithoutRepeats(std::move(p), true);
    if (p.size() < 3) return;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    thread_local std::vector<Vec2> off;
    MiterOffsets(p, off);
    Color clear = c.WithAlpha(0);
    size_t n = p.size();
    uint32_t mid = list_.AddVertex(center, c);
    uint32_t first = list_.OpenVertexCount();
    for (size_t i = 0; i < n; ++i) {
        list_.AddVertex(p[i] - off[i] * kFeather, c);
        list_.AddVertex(p[i] + off[i] * kFeather, clear);
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t in0 = first + 2 * i, out0 = in0 + 1, in1 = first + 2 * j, out1 = in1 + 1;
        list_.AddTriangle(mid, in0, in1);
        list_.AddTriangle(in0, out0, out1);
        list_.AddTriangle(in0, out1, in1);
    }
}

void ShapePainter::FillBand(std::span<const Vec2> outerLocal, std::span<const Vec2> innerLocal, Color c) {
    if (c.a <= 0 || outerLocal.size() < 3 || outerLocal.size() != innerLocal.size()) return;
    auto outer = ToWorld(outerLocal), inner = ToWorld(innerLocal);
    if (SignedArea(outer) < 0) {
        std::reverse(outer.begin(), outer.end());
        std::reverse(inner.begin(), inner.end());
    }
    thread_local std::vector<Vec2> oo, io;
    MiterOffsets(outer, oo);
    MiterOffsets(inner, io);
    // A band thinner than the soft edge keeps its centre and fades by its thickness instead.
    float thickness = Vec2::Distance(outer[0], inner[0]);
    float solidInset = kFeather;
    Color solid = c;
    if (thickness < 2 * kFeather) {
        solidInset = thickness * 0.5f;
        solid.a *= std::max(thickness, 0.15f);
    }
    Color clear = c.WithAlpha(0);
    size_t n = outer.size();
    uint32_t first = list_.OpenVertexCount();
    for (size_t i = 0; i < n; ++i) {
        list_.AddVertex(outer[i] + oo[i] * kFeather, clear);
        list_.AddVertex(outer[i] - oo[i] * solidInset, solid);
        list_.AddVertex(inner[i] + io[i] * solidInset, solid);
        list_.AddVertex(inner[i] - io[i] * kFeather, clear);
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t a = first + 4 * i, b = first + 4 * j;
        for (uint32_t k = 0; k < 3; ++k) {
            list_.AddTriangle(a + k, b + k, b + k + 1);
            list_.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
}

void ShapePainter::Ring(Vec2 center, float radius, float thickness, Color c) {
    Rect outer(center.x - radius, center.y - radius, 2 * radius, 2 * radius);
    float inner = std::max(radius - thickness, 0.0f);
    if (inner <= 0) {
        FillEllipse(outer, c);
        return;
    }
    auto o = EllipseContour(outer);
    std::vector<Vec2> in;
    in.reserve(o.size());
    for (Vec2 p : o) in.push_back(center + (p - center) * (inner / radius));
    FillBand(o, in, c);
}

void ShapePainter::Arc(Vec2 center, float radius, float width, float startDegrees, float sweepDegrees, Color c,
                       bool roundCaps) {
    auto pts = ArcPoints(center, radius, startDegrees, sweepDegrees);
    Polyline(pts, width, c, roundCaps);
}

void ShapePainter::Polyline(std::span<const Vec2> points, float width, Color c, bool roundCaps) {
    if (c.a <= 0 || points.size() < 2 || width <= 0) return;
    StrokeWorld(ToWorld(points), width * pixelScale_, c, roundCaps);
}

void ShapePainter::StrokeWorld(std::vector<Vec2> p, float width, Color c, bool roundCaps) {
    p = WithoutRepeats(std::move(p), false);
    size_t n = p.size();
    if (n < 2) return;
    float half = width * 0.5f;
    float solid = half - kFeather, feather = half + kFeather;
    if (solid < 0) {  // hairline: keep one pixel of soft edge and fade by the width
        c.a *= std::max(width, 0.15f);
        solid = 0;
        feather = 2 * kFeather;
    }
    Color clear = c.WithAlpha(0);
    // Left normals with miter scaling at the joints.
    std::vector<Vec2> nrm(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dPrev = i > 0 ? Normalized(p[i] - p[i - 1]) : Normalized(p[1] - p[0]);
        Vec2 dNext = i + 1 < n ? Normalized(p[i + 1] - p[i]) : dPrev;
        Vec2 l1{-dPrev.y, dPrev.x}, l2{-dNext.y, dNext.x};
        Vec2 m = Normalized(l1 + l2);
        if (m.Length() == 0) m = l2;
        nrm[i] = m / std::max(Dot(m, l2), 0.35f);
    }
    // Five vertices across each point: soft left, solid left, centre, solid right, soft right.
    // The centre line lets the round caps share whole edges with the stroke (no T-junctions,
    // which software rasterisers show as hairline gaps).
    constexpr uint32_t kAcross = 5;
    uint32_t first = list_.OpenVertexCount();
    for (size_t i = 0; i < n; ++i) {
        list_.AddVertex(p[i] + nrm[i] * feather, clear);
        list_.AddVertex(p[i] + nrm[i] * solid, c);
        list_.AddVertex(p[i], c);
        list_.AddVertex(p[i] - nrm[i] * solid, c);
        list_.AddVertex(p[i] - nrm[i] * feather, clear);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = first + kAcross * i, b = a + kAcross;
        for (uint32_t k = 0; k + 1 < kAcross; ++k) {
            list_.AddTriangle(a + k, b + k, b + k + 1);
            list_.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
    if (!roundCaps) return;
    // Half discs swept counter-clockwise from one side of the stroke's end to the other,
    // sharing the end vertices so nothing is drawn twice.
    uint32_t last = first + kAcross * static_cast<uint32_t>(n - 1);
    Vec2 left0 = Normalized(nrm[0]), leftN = Normalized(nrm[n - 1]);
    RoundCap(std::atan2(left0.y, left0.x), solid, feather, c, {first + 2, first + 1, first, first + 3, first + 4});
    RoundCap(std::atan2(-leftN.y, -leftN.x), solid, feather, c, {last + 2, last + 3, last + 4, last + 1, last});
}

void ShapePainter::RoundCap(float fromAngle, float solid, float feather, Color c, CapEnds ends) {
    int seg = std::clamp(static_cast<int>(std::ceil(feather * kPi / 2.5f)), 4, 64);
    Color clear = c.WithAlpha(0);
    uint32_t mid = ends.center;
    Vec2 center = list_.vertices[list_.commands.back().firstVertex + mid].position;
    uint32_t prevSolid = ends.fromSolid, prevFeather = ends.fromFeather;
    for (int s = 1; s <= seg; ++s) {
        uint32_t curSolid = ends.toSolid, curFeather = ends.toFeather;
        if (s < seg) {
            float a = fromAngle + kPi * static_cast<float>(s) / static_cast<float>(seg);
            Vec2 dir{std::cos(a), std::sin(a)};
            curFeather = list_.AddVertex(center + dir * feather, clear);
            curSolid = list_.AddVertex(center + dir * solid, c);
        }
        list_.AddTriangle(mid, prevSolid, curSolid);
        list_.AddTriangle(prevSolid, prevFeather, curFeather);
        list_.AddTriangle(prevSolid, curFeather, curSolid);
        prevSolid = curSolid;
        prevFeather = curFeather;
    }
}

void ShapePainter::FillMesh(const Mesh& mesh, Color tint) {
    size_t nv = mesh.positions.size();
    if (nv == 0 || mesh.indices.size() < 3 || tint.a <= 0) return;
    uint32_t first = list_.OpenVertexCount();
    std::vector<Vec2> world(nv);
    std::vector<Color> colors(nv);
    for (size_t i = 0; i < nv; ++i) {
        world[i] = toWorld_.Apply(mesh.positions[i]);
        colors[i] = (i < mesh.colors.size() ? mesh.colors[i] : Color::White()) * tint;
        list_.AddVertex(world[i], colors[i]);
    }
    // Open edges (used by one triangle) are the mesh's outline; each one gets a soft rim. Edges
    // are matched by position, so meshes built from separate quads (and meshes that already
    // fade their own edges) get a rim only where they really end.
    std::vector<uint32_t> canon(nv);
    {
        std::unordered_map<uint64_t, uint32_t> byPosition;
        byPosition.reserve(nv);
        for (size_t i = 0; i < nv; ++i) {
            auto qx = static_cast<uint32_t>(static_cast<int32_t>(std::lround(world[i].x * 256.0f)));
            auto qy = static_cast<uint32_t>(static_cast<int32_t>(std::lround(world[i].y * 256.0f)));
            canon[i] = byPosition.emplace((static_cast<uint64_t>(qx) << 32) | qy, static_cast<uint32_t>(i)).first->second;
        }
    }
    struct EdgeUse {
        uint32_t a, b, opposite;
        int count = 0;
    };
    std::unordered_map<uint64_t, EdgeUse> edges;
    size_t tris = mesh.indices.size() / 3;
    edges.reserve(tris * 3);
    for (size_t t = 0; t < tris; ++t) {
        uint32_t v[3] = {mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]};
        if (v[0] >= nv || v[1] >= nv || v[2] >= nv) continue;
        list_.AddTriangle(first + v[0], first + v[1], first + v[2]);
        for (int e = 0; e < 3; ++e) {
            uint32_t a = v[e], b = v[(e + 1) % 3], o = v[(e + 2) % 3];
            uint32_t ca = canon[a], cb = canon[b];
            if (ca == cb) continue;
            uint64_t key = (static_cast<uint64_t>(std::min(ca, cb)) << 32) | std::max(ca, cb);
            auto& use = edges[key];
            if (use.count++ == 0) use = {a, b, o, 1};
        }
    }
    std::vector<Vec2> rim(nv, Vec2{0, 0});
    std::vector<const EdgeUse*> open;
    for (auto& [key, use] : edges) {
        if (use.count != 1 || (colors[use.a].a <= 0 && colors[use.b].a <= 0)) continue;
        Vec2 d = world[use.b] - world[use.a];
        Vec2 nrm = Normalized({d.y, -d.x});
        if (Dot(nrm, world[use.opposite] - world[use.a]) > 0) nrm = -nrm;
        rim[canon[use.a]] += nrm;
        rim[canon[use.b]] += nrm;
        open.push_back(&use);
    }
    if (open.empty()) return;
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    std::vector<uint32_t> outer(nv, kNone);
    auto outerOf = [&](uint32_t v) {
        uint32_t c = canon[v];
        if (outer[c] == kNone)
            outer[c] = list_.AddVertex(world[c] + Normalized(rim[c]) * (2 * kFeather), colors[v].WithAlpha(0));
        return outer[c];
    };
    for (const EdgeUse* e : open) {
        uint32_t oa = outerOf(e->a), ob = outerOf(e->b);
        list_.AddTriangle(first + e->a, first + e->b, ob);
        list_.AddTriangle(first + e->a, ob, oa);
    }
}

}  // namespace host
