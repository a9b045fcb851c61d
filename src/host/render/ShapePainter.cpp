/*
 * Turns rectangles, ellipses, arcs, polylines, bands and meshes into coloured triangles in a
 * DrawList. A shape starts as points in local units, is mapped through the transform, and gets its
 * soft edges in world pixels, so an edge stays one pixel wide at any scale. Feathered edges are
 * extra transparent vertices; coverage edges are bare, except on bands and strokes thinner than a
 * pixel, which are feathered either way. The steps hand points on in shared scratch buffers, so a
 * buffer's contents last just until the next step that fills it. Triangle indices count from the
 * open command's first vertex.
 */
#include "host/render/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/ui/MeshGraphic.h"

namespace host {

namespace {

constexpr float kFeather = 0.5f;  // half of the 1-pixel soft edge, each side of the true edge
constexpr float kPi = std::numbers::pi_v<float>;

// Too short a vector gives exactly zero rather than a wild direction; the miter code tests for
// that zero.
Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 1e-6f ? v / len : Vec2{0, 0};
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when `b` lies counter-clockwise of `a`, with y up.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Positive for a counter-clockwise contour: the unit square (0,0), (1,0), (1,1), (0,1) sums to 2
// and gives 1. A mirroring transform flips the sign, which is how the fills notice it.
float SignedArea(std::span<const Vec2> p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// Outward offset directions of a counter-clockwise closed contour, miter-scaled so that moving a
// vertex by one unit moves both its edges by one unit (limited at sharp corners).
void MiterOffsets(const std::vector<Vec2>& p, std::vector<Vec2>& out) {
    size_t n = p.size();
    // Kept between calls so that its memory is reused.
    thread_local std::vector<Vec2> edge;
    edge.resize(n);
    size_t lastValid = n;
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = p[i + 1 < n ? i + 1 : 0] - p[i];
        float len = d.Length();
        if (len > 1e-4f) {
            // The right-hand side of the direction of travel, which is outside on a
            // counter-clockwise contour: a bottom edge running along +x gets (0, -1).
            edge[i] = Vec2{d.y, -d.x} / len;
            lastValid = i;
        } else {
            edge[i] = Vec2{0, 0};
        }
    }
    if (lastValid == n) {
        // All the points coincide, so there is no direction to move them in.
        out.assign(n, Vec2{0, 0});
        return;
    }
    // Zero-length edges (collapsed corners of an inset contour) borrow the previous normal.
    Vec2 carry = edge[lastValid];
    // `carry` starts as the last valid normal, so a zero-length edge at index 0 borrows from the
    // edge before it around the loop.
    for (size_t i = 0; i < n; ++i) {
        if (edge[i].x == 0 && edge[i].y == 0)
            edge[i] = carry;
        else
            carry = edge[i];
    }
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 n1 = edge[i == 0 ? n - 1 : i - 1], n2 = edge[i];
        Vec2 m = Normalized(n1 + n2);
        // The two normals cancel where the contour doubles back on itself; the second edge's own
        // normal stands in.
        if (m.x == 0 && m.y == 0) m = n2;
        // At a right angle the dot product is 0.707 and the offset 1.414 long, which moves both
        // edges by one. The floor of 0.35 keeps a sharp spike's offset below 2.9 units.
        float cosHalf = std::max(Dot(m, n2), 0.35f);
        out[i] = m / cosHalf;
    }
}

// In place: points closer than a thousandth of a pixel to the one before them go.
void DropRepeats(std::vector<Vec2>& p, bool closed) {
    size_t kept = 0;
    // Each point is measured against the last one kept, not its neighbour in the input, so a run
    // of tiny steps still yields a point once it has gone far enough.
    for (size_t i = 0; i < p.size(); ++i)
        if (kept == 0 || Vec2::Distance(p[kept - 1], p[i]) > 1e-3f) p[kept++] = p[i];
    p.resize(kept);
    // On a closed contour the last point's neighbour is the first, which the loop above does not
    // compare.
    if (closed && p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= 1e-3f) p.pop_back();
}

}  // namespace

// The root of the determinant's size is the mean scale: 2 across and 8 up give 4 pixels per unit.
// A mirrored transform has a negative determinant, hence the absolute value. Without a caller's
// scratch the painter works in its own.
ShapePainter::ShapePainter(DrawList& list, const Affine& toWorld, EdgeStyle edges, ShapeScratch* scratch)
    : list_(list),
      toWorld_(toWorld),
      pixelScale_(std::sqrt(std::fabs(toWorld.Determinant()))),
      edges_(edges),
      s_(scratch != nullptr ? *scratch : own_) {}

// A chord of length c strays about c²/8r from a circle of radius r, so c = sqrt(0.8r) keeps to a
// tenth of a pixel. For 20 pixels and 90 degrees the chord is 4, the arc 31.4 long, and the answer
// 8.
int ShapePainter::SegmentsFor(float localRadius, float sweepDegrees) const {
    float px = std::fabs(localRadius) * pixelScale_;
    float length = px * std::fabs(sweepDegrees) * kPi / 180.0f;
    // Chords short enough that they stray at most a tenth of a pixel from the true curve.
    float chord = std::clamp(std::sqrt(0.8f * px), 1.5f, 24.0f);
    int byLength = static_cast<int>(std::ceil(length / chord));
    // At least one segment for every 30 degrees and never under two, so even a tiny or zero radius
    // keeps its turn.
    int minimum = std::max(2, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / 30.0f)));
    return std::clamp(byLength, minimum, 256);
}

void ShapePainter::ToWorld(std::span<const Vec2> local, std::vector<Vec2>& out) const {
    out.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) out[i] = toWorld_.Apply(local[i]);
}

std::vector<Vec2> ShapePainter::RoundedRectContour(const Rect& r, float radius, int segments) const {
    std::vector<Vec2> out;
    RoundedRectContour(r, radius, segments, out);
    return out;
}

// Writes the contour counter-clockwise from the bottom right corner. Negative `segments` picks a
// count by size on screen; 0 gives square corners whatever the radius.
void ShapePainter::RoundedRectContour(const Rect& r, float radius, int segments,
                                      std::vector<Vec2>& out) const {
    out.clear();
    // No more than half the shorter side, or opposite corners would overlap. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    float rad = std::clamp(radius, 0.0f, std::max(std::min(r.width, r.height) * 0.5f, 0.0f));
    int seg = segments >= 0 ? segments : (rad > 0 ? SegmentsFor(rad, 90) : 0);
    if (seg == 0) {
        out.insert(out.end(),
                   {{r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}});
        return;
    }
    // In the order of the start angles below: -90, 0, 90 and 180 degrees.
    const Vec2 centers[4] = {{r.xMax() - rad, r.yMin() + rad},
                             {r.xMax() - rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMin() + rad}};
    // Each corner writes both its ends, so 8 segments make 4 * 9 = 36 points, and the straight
    // sides are simply the gaps between corners. The rounded fills divide by 4 to find the corners
    // again. At the largest radius neighbouring ends coincide, which the later steps tolerate.
    for (int corner = 0; corner < 4; ++corner) {
        float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= seg; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kPi / 180.0f;
            out.push_back(centers[corner] + Vec2{std::cos(a), std::sin(a)} * rad);
        }
    }
}

std::vector<Vec2> ShapePainter::EllipseContour(const Rect& r, int segments) const {
    std::vector<Vec2> out;
    EllipseContour(r, segments, out);
    return out;
}

void ShapePainter::EllipseContour(const Rect& r, int segments, std::vector<Vec2>& out) const {
    Vec2 c = r.Center();
    float rx = r.width * 0.5f, ry = r.height * 0.5f;
    int seg = segments > 0 ? segments : std::max(12, SegmentsFor(std::max(rx, ry), 360));
    out.clear();
    // The first point is not repeated at the end; the fills close the contour themselves.
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

std::vector<Vec2> ShapePainter::ArcPoints(Vec2 center, float radius, float startDegrees,
                                          float sweepDegrees) const {
    std::vector<Vec2> out;
    ArcPoints(center, radius, startDegrees, sweepDegrees, out);
    return out;
}

// Both ends are included, giving one point more than there are segments. A negative sweep runs
// clockwise.
void ShapePainter::ArcPoints(Vec2 center, float radius, float startDegrees, float sweepDegrees,
                             std::vector<Vec2>& out) const {
    int seg = SegmentsFor(radius, sweepDegrees);
    out.clear();
    for (int i = 0; i <= seg; ++i) {
        float a =
            (startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(seg)) * kPi / 180.0f;
        out.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}

std::vector<Vec2> ShapePainter::ClipLeftOf(std::span<const Vec2> contour, float maxX) {
    std::vector<Vec2> out;
    ClipLeftOf(contour, maxX, out);
    return out;
}

// Walks the edges, keeping points with x up to `maxX` and adding one where an edge crosses that
// line. A square from 0 to 10 cut at 4 becomes (0,0), (4,0), (4,10), (0,10). `out` is emptied
// first, so `contour` must not be a view of it.
void ShapePainter::ClipLeftOf(std::span<const Vec2> contour, float maxX, std::vector<Vec2>& out) {
    out.clear();
    size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = contour[i], b = contour[(i + 1) % n];
        bool ina = a.x <= maxX, inb = b.x <= maxX;
        if (ina) out.push_back(a);
        if (ina != inb) {
            // The ends lie on different sides of the line, so their x differs and the division is
            // sound.
            float t = (maxX - a.x) / (b.x - a.x);
            out.push_back(Vec2::Lerp(a, b, t));
        }
    }
}

void ShapePainter::FillRect(const Rect& r, Color c) {
    FillRoundedRect(r, 0, c);
}

void ShapePainter::FillRoundedRect(const Rect& r, float radius, Color c) {
    FillRoundedRect(r, radius, -1, c);
}

// The local contour goes into `world2`, which FillPolygon reads into `world`.
void ShapePainter::FillRoundedRect(const Rect& r, float radius, int segments, Color c) {
    RoundedRectContour(r, radius, segments, s_.world2);
    // The general polygon path also takes the degenerate cases: it returns at once for a clear
    // colour, and a rectangle of zero width or height collapses to two points, too few to draw.
    if (edges_ != EdgeStyle::Coverage || c.a <= 0 || r.width <= 0 || r.height <= 0) {
        FillPolygon(s_.world2, r.Center(), c);
        return;
    }
    // Nine patches: each corner fans about its own centre, and the straight edges and the middle
    // are quads between those centres. Every triangle reaches well inside from its outline edge,
    // so the edge's whole smoothed fringe is its own, and none runs through many rows.
    float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const std::vector<Vec2>& contour = s_.world2;
    const size_t n = contour.size();
    uint32_t first = list_.OpenVertexCount();
    for (Vec2 v : contour) list_.AddVertex(toWorld_.Apply(v), c);
    // Where this shape's triangles begin in the index buffer; read before the first one is added,
    // for NoteRoundedRect.
    const auto firstIndex = static_cast<uint32_t>(list_.indices.size());
    // Four points mean square corners: two triangles do, and no rounded shape is noted.
    if (n == 4) {
        list_.AddTriangle(first, first + 1, first + 2);
        list_.AddTriangle(first, first + 2, first + 3);
        return;
    }
    // Same corner order as the contour's, so centre k belongs to the k-th quarter of its points.
    const Vec2 centers[4] = {{r.xMax() - rad, r.yMin() + rad},
                             {r.xMax() - rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMax() - rad},
                             {r.xMin() + rad, r.yMin() + rad}};
    uint32_t mid[4];
    for (int k = 0; k < 4; ++k) mid[k] = list_.AddVertex(toWorld_.Apply(centers[k]), c);
    const auto per = static_cast<uint32_t>(n / 4);  // points per corner, both ends included
    for (uint32_t k = 0; k < 4; ++k) {
        uint32_t start = first + k * per;
        for (uint32_t i = 0; i + 1 < per; ++i) list_.AddTriangle(mid[k], start + i, start + i + 1);
        // The straight edge from this corner's end to the next one's start.
        uint32_t next = (k + 1) % 4;
        // With 9 points per corner and `first` at 0, corner 0 ends at 8 and joins corner 1 at 9;
        // corner 3 ends at 35 and wraps round to 0.
        uint32_t end = start + per - 1, nextStart = first + next * per;
        list_.AddTriangle(mid[k], end, nextStart);
        list_.AddTriangle(mid[k], nextStart, mid[next]);
    }
    // The middle, between the four centres. It has no area when the radius is half the shorter
    // side.
    list_.AddTriangle(mid[0], mid[1], mid[2]);
    list_.AddTriangle(mid[0], mid[2], mid[3]);
    // One segment fewer than the points per corner; a band of 0 stands for a filled shape.
    NoteRoundedRect(firstIndex, r, rad, 0, static_cast<int>(per) - 1, c);
}

void ShapePainter::FillEllipse(const Rect& r, Color c) {
    EllipseContour(r, -1, s_.world2);
    FillPolygon(s_.world2, r.Center(), c);
}

void ShapePainter::FillCircle(Vec2 center, float radius, Color c) {
    FillEllipse(Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius), c);
}

// Fans about the average of the points, so the contour must be visible in full from there. Convex
// contours are; a deeply notched one would need a centre of its own.
void ShapePainter::FillPolygon(std::span<const Vec2> contour, Color c) {
    if (contour.empty()) return;
    Vec2 sum;
    for (Vec2 p : contour) sum += p;
    FillPolygon(contour, sum / static_cast<float>(contour.size()), c);
}

void ShapePainter::FillPolygon(std::span<const Vec2> contour, Vec2 center, Color c) {
    if (c.a <= 0 || contour.size() < 3) return;
    ToWorld(contour, s_.world);
    FillWorld(s_.world, toWorld_.Apply(center), c);
}

// Works on world points and changes `p` in place: repeats go and the order may be reversed.
void ShapePainter::FillWorld(std::vector<Vec2>& p, Vec2 center, Color c) {
    DropRepeats(p, true);
    if (p.size() < 3) return;
    // A mirroring transform or a clockwise contour arrives the wrong way round, and MiterOffsets
    // would then push the soft edge inwards.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (edges_ == EdgeStyle::Coverage) {
        uint32_t mid = list_.AddVertex(center, c);
        uint32_t first = list_.OpenVertexCount();
        for (Vec2 v : p) list_.AddVertex(v, c);
        auto n = static_cast<uint32_t>(p.size());
        for (uint32_t i = 0; i < n; ++i) list_.AddTriangle(mid, first + i, first + (i + 1 < n ? i + 1 : 0));
        return;
    }
    std::vector<Vec2>& off = s_.normals;
    MiterOffsets(p, off);
    // Just the alpha drops, so the edge fades out in the shape's own colour.
    Color clear = c.WithAlpha(0);
    size_t n = p.size();
    uint32_t mid = list_.AddVertex(center, c);
    uint32_t first = list_.OpenVertexCount();
    // Two vertices per point, solid half a pixel inside and clear half a pixel outside: the ramp
    // is centred on the true edge and the shape keeps its size.
    for (size_t i = 0; i < n; ++i) {
        list_.AddVertex(p[i] - off[i] * kFeather, c);
        list_.AddVertex(p[i] + off[i] * kFeather, clear);
    }
    // Per edge, one triangle of the solid fan and two of the soft fringe. A square takes 9
    // vertices and 12 triangles.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t in0 = first + 2 * i, out0 = in0 + 1, in1 = first + 2 * j, out1 = in1 + 1;
        list_.AddTriangle(mid, in0, in1);
        list_.AddTriangle(in0, out0, out1);
        list_.AddTriangle(in0, out1, in1);
    }
}

void ShapePainter::FillBand(std::span<const Vec2> outerLocal, std::span<const Vec2> innerLocal, Color c) {
    Band(outerLocal, innerLocal, c);
}

// `outer` and `inner` must be rounded rectangle contours with equal segment counts, since the
// corner segments are worked out from the number of points.
void ShapePainter::FillRoundedBand(std::span<const Vec2> outer, std::span<const Vec2> inner, const Rect& r,
                                   float radius, float width, Color c) {
    const auto firstIndex = static_cast<uint32_t>(list_.indices.size());
    // The shape is noted just when Band drew bare edges. Eight points are the fewest with a
    // rounded corner (one segment each); 36 points give back 8 segments.
    if (Band(outer, inner, c) && outer.size() >= 8 && outer.size() % 4 == 0)
        NoteRoundedRect(firstIndex, r, radius, width, static_cast<int>(outer.size() / 4) - 1, c);
}

// Records, in world units, which rounded rectangle the triangles from `firstIndex` on make up.
// When a condition fails nothing is recorded and the triangles stand alone.
void ShapePainter::NoteRoundedRect(uint32_t firstIndex, const Rect& r, float radius, float band, int segments,
                                   Color c) {
    const Affine& m = toWorld_;
    // Square on screen: no turn, no mirror, the same scale both ways.
    if (edges_ != EdgeStyle::Coverage || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) ||
        std::fabs(m.a - m.d) > 1e-5f * m.a)
        return;
    // The same limit as RoundedRectContour's, so the noted radius matches the triangles.
    const float rad = std::clamp(radius, 0.0f, std::max(std::min(r.width, r.height) * 0.5f, 0.0f));
    const Vec2 low = m.Apply(r.Min());
    list_.NoteShape(firstIndex, {Rect(low.x, low.y, r.width * m.a, r.height * m.d), rad * m.a, band * m.a,
                                 segments, c, 0});
}

// Fills between two contours whose points correspond by index. True when it made bare coverage
// edges; false when it drew nothing or feathered the band.
bool ShapePainter::Band(std::span<const Vec2> outerLocal, std::span<const Vec2> innerLocal, Color c) {
    if (c.a <= 0 || outerLocal.size() < 3 || outerLocal.size() != innerLocal.size()) return false;
    std::vector<Vec2>& outer = s_.world;
    std::vector<Vec2>& inner = s_.world2;
    ToWorld(outerLocal, outer);
    ToWorld(innerLocal, inner);
    // Both are reversed together, so that each outer point keeps its inner partner.
    if (SignedArea(outer) < 0) {
        std::reverse(outer.begin(), outer.end());
        std::reverse(inner.begin(), inner.end());
    }
    // A band thinner than the soft edge keeps its centre and fades by its thickness instead,
    // also where the target smooths edges itself (two coverage edges a pixel apart overlap).
    float thickness = Vec2::Distance(outer[0], inner[0]);
    size_t n = outer.size();
    // Two feathers make one pixel. The thickness is read at the first pair of points alone, so the
    // band is taken to be equally wide all round.
    if (edges_ == EdgeStyle::Coverage && thickness >= 2 * kFeather) {
        uint32_t first = list_.OpenVertexCount();
        for (size_t i = 0; i < n; ++i) {
            list_.AddVertex(outer[i], c);
            list_.AddVertex(inner[i], c);
        }
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t a = first + 2 * i, b = first + 2 * (i + 1 < n ? i + 1 : 0);
            list_.AddTriangle(a, b, b + 1);
            list_.AddTriangle(a, b + 1, a + 1);
        }
        return true;
    }
    std::vector<Vec2>& oo = s_.normals;
    thread_local std::vector<Vec2> io;
    // Both sets of normals point away from the middle of the shape. For the inner contour that is
    // into the band, hence the opposite signs for its vertices below.
    MiterOffsets(outer, oo);
    MiterOffsets(inner, io);
    float solidInset = kFeather;
    Color solid = c;
    // For a band 0.4 pixels thick both solid rows move in by 0.2 and meet on its centre line, and
    // the alpha is multiplied by 0.4. The floor of 0.15 keeps the thinnest bands faintly visible.
    if (thickness < 2 * kFeather) {
        solidInset = thickness * 0.5f;
        solid.a *= std::max(thickness, 0.15f);
    }
    Color clear = c.WithAlpha(0);
    uint32_t first = list_.OpenVertexCount();
    // Four vertices per point, from outside in: clear, solid, solid, clear.
    for (size_t i = 0; i < n; ++i) {
        list_.AddVertex(outer[i] + oo[i] * kFeather, clear);
        list_.AddVertex(outer[i] - oo[i] * solidInset, solid);
        list_.AddVertex(inner[i] + io[i] * solidInset, solid);
        list_.AddVertex(inner[i] - io[i] * kFeather, clear);
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t a = first + 4 * i, b = first + 4 * j;
        // Three strips between this point and the next: outer fade, solid body, inner fade.
        for (uint32_t k = 0; k < 3; ++k) {
            list_.AddTriangle(a + k, b + k, b + k + 1);
            list_.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
    return false;
}

// The thickness grows inwards from `radius`; once it reaches the centre there is no hole left and
// the ring is a filled disc.
void ShapePainter::Ring(Vec2 center, float radius, float thickness, Color c) {
    Rect outer(center.x - radius, center.y - radius, 2 * radius, 2 * radius);
    float inner = std::max(radius - thickness, 0.0f);
    if (inner <= 0) {
        FillEllipse(outer, c);
        return;
    }
    // Not in the shared scratch, because Band overwrites both of its contour buffers while it
    // reads these.
    thread_local std::vector<Vec2> o, in;
    EllipseContour(outer, -1, o);
    in.resize(o.size());
    // Scaling the outer points about the centre keeps the two contours paired: radius 10 and
    // thickness 2 give a factor of 0.8.
    for (size_t i = 0; i < o.size(); ++i) in[i] = center + (o[i] - center) * (inner / radius);
    FillBand(o, in, c);
}

void ShapePainter::Arc(Vec2 center, float radius, float width, float startDegrees, float sweepDegrees,
                       Color c, bool roundCaps) {
    // The arc goes into `world2` because Polyline writes its world points to `world`. The stroke
    // is centred on the radius, half its width on each side.
    ArcPoints(center, radius, startDegrees, sweepDegrees, s_.world2);
    Polyline(s_.world2, width, c, roundCaps);
}

void ShapePainter::Polyline(std::span<const Vec2> points, float width, Color c, bool roundCaps) {
    if (c.a <= 0 || points.size() < 2 || width <= 0) return;
    ToWorld(points, s_.world);
    // The width is in local units up to here and in pixels from here on. Under an uneven scale the
    // mean scale is used in all directions.
    StrokeWorld(s_.world, width * pixelScale_, c, roundCaps);
}

namespace {

// Left normals of a polyline, miter-scaled at the joints.
void StrokeNormals(const std::vector<Vec2>& p, std::vector<Vec2>& nrm) {
    // Needs at least two points, as it reads p[1]; StrokeWorld returns earlier with fewer. An end
    // point takes the normal of its one segment.
    size_t n = p.size();
    nrm.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dPrev = i > 0 ? Normalized(p[i] - p[i - 1]) : Normalized(p[1] - p[0]);
        Vec2 dNext = i + 1 < n ? Normalized(p[i + 1] - p[i]) : dPrev;
        Vec2 l1{-dPrev.y, dPrev.x}, l2{-dNext.y, dNext.x};
        Vec2 m = Normalized(l1 + l2);
        // The line turns straight back here and the normals cancel, so the next segment's is used.
        if (m.Length() == 0) m = l2;
        nrm[i] = m / std::max(Dot(m, l2), 0.35f);
    }
}

}  // namespace

void ShapePainter::StrokeWorld(std::vector<Vec2>& p, float width, Color c, bool roundCaps) {
    // Treated as open: a path that returns to its start keeps its last point.
    DropRepeats(p, false);
    size_t n = p.size();
    if (n < 2) return;
    float half = width * 0.5f;
    // Bare edges need a stroke at least one pixel wide; thinner ones fade by their width below, in
    // either style.
    if (edges_ == EdgeStyle::Coverage && half >= kFeather) {
        StrokeBare(p, half, c, roundCaps);
        return;
    }
    // A 3 pixel stroke is solid to 1 from its centre line and clear at 2. One of 0.4 would give a
    // negative solid part, so it becomes a clear-to-clear ramp 2 pixels across at 0.4 of the
    // alpha.
    float solid = half - kFeather, feather = half + kFeather;
    if (solid < 0) {  // hairline: keep one pixel of soft edge and fade by the width
        c.a *= std::max(width, 0.15f);
        solid = 0;
        feather = 2 * kFeather;
    }
    Color clear = c.WithAlpha(0);
    std::vector<Vec2>& nrm = s_.normals;
    StrokeNormals(p, nrm);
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
    // A stroke heading along +x has its left side at 90 degrees, so half a turn counter-clockwise
    // passes 180, behind the start. The end cap begins on the right side instead and so passes 0,
    // ahead of the end.
    RoundCap(std::atan2(left0.y, left0.x), solid, feather, c,
             {first + 2, first + 1, first, first + 3, first + 4});
    RoundCap(std::atan2(-leftN.y, -leftN.x), solid, feather, c,
             {last + 2, last + 3, last + 4, last + 1, last});
}

void ShapePainter::StrokeBare(const std::vector<Vec2>& p, float half, Color c, bool roundCaps) {
    std::vector<Vec2>& nrm = s_.normals;
    StrokeNormals(p, nrm);
    auto n = static_cast<uint32_t>(p.size());
    uint32_t first = list_.OpenVertexCount();
    if (!roundCaps) {  // left and right edges only
        for (uint32_t i = 0; i < n; ++i) {
            list_.AddVertex(p[i] + nrm[i] * half, c);
            list_.AddVertex(p[i] - nrm[i] * half, c);
        }
        // One quad per segment: three points make six vertices, and `a` stops after 0 and 2.
        for (uint32_t a = first; a + 3 < first + 2 * n; a += 2) {
            list_.AddTriangle(a, a + 2, a + 3);
            list_.AddTriangle(a, a + 3, a + 1);
        }
        return;
    }
    // Left edge, centre line, right edge: the centre line lets the caps share whole edges.
    for (uint32_t i = 0; i < n; ++i) {
        list_.AddVertex(p[i] + nrm[i] * half, c);
        list_.AddVertex(p[i], c);
        list_.AddVertex(p[i] - nrm[i] * half, c);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = first + 3 * i, b = a + 3;
        for (uint32_t k = 0; k < 2; ++k) {
            list_.AddTriangle(a + k, b + k, b + k + 1);
            list_.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
    uint32_t last = first + 3 * (n - 1);
    Vec2 left0 = Normalized(nrm[0]), leftN = Normalized(nrm[n - 1]);
    // The start cap runs from the left edge to the right one, the end cap from right to left, so
    // both bulge away from the stroke.
    BareCap(std::atan2(left0.y, left0.x), half, c, first + 1, first, first + 2);
    BareCap(std::atan2(-leftN.y, -leftN.x), half, c, last + 1, last + 2, last);
}

void ShapePainter::BareCap(float fromAngle, float radius, Color c, uint32_t center, uint32_t from,
                           uint32_t to) {
    // Steps of about 2.5 pixels along the half circle: a radius of 3 gives 3.5 * 3.14 / 2.5,
    // rounded up to 5.
    int seg = std::clamp(static_cast<int>(std::ceil((radius + kFeather) * kPi / 2.5f)), 4, 64);
    // `center` counts from the open command's first vertex, so that is added to find it in the
    // list. The position is copied because adding vertices may move the list's storage.
    Vec2 mid = list_.vertices[list_.commands.back().firstVertex + center].position;
    uint32_t prev = from;
    for (int s = 1; s <= seg; ++s) {
        // The last step ends on the stroke's own vertex instead of a new one, so cap and stroke
        // share that edge exactly.
        uint32_t cur = to;
        if (s < seg) {
            float a = fromAngle + kPi * static_cast<float>(s) / static_cast<float>(seg);
            cur = list_.AddVertex(mid + Vec2{std::cos(a), std::sin(a)} * radius, c);
        }
        list_.AddTriangle(center, prev, cur);
        prev = cur;
    }
}

// The feathered counterpart of BareCap: a solid fan inside a ring that fades from `solid` to
// `feather`, started and finished on the stroke's own vertices.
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
        // On a hairline `solid` is 0, so this triangle has no area and the fading ring alone makes
        // the cap.
        list_.AddTriangle(mid, prevSolid, curSolid);
        list_.AddTriangle(prevSolid, prevFeather, curFeather);
        list_.AddTriangle(prevSolid, curFeather, curSolid);
        prevSolid = curSolid;
        prevFeather = curFeather;
    }
}

// Adds the mesh's triangles as they are, then softens its outline if edges are feathered. The
// world points and tinted colours stay in the scratch because RimMeshOutline reads them from
// there.
void ShapePainter::FillMesh(const Mesh& mesh, Color tint) {
    size_t nv = mesh.positions.size();
    if (nv == 0 || mesh.indices.size() < 3 || tint.a <= 0) return;
    uint32_t first = list_.OpenVertexCount();
    std::vector<Vec2>& world = s_.world;
    std::vector<Color>& colors = s_.colors;
    world.resize(nv);
    colors.resize(nv);
    for (size_t i = 0; i < nv; ++i) {
        world[i] = toWorld_.Apply(mesh.positions[i]);
        // Vertices beyond the end of the colour list count as white, leaving them the tint alone.
        colors[i] = (i < mesh.colors.size() ? mesh.colors[i] : Color::White()) * tint;
        list_.AddVertex(world[i], colors[i]);
    }
    size_t tris = mesh.indices.size() / 3;
    for (size_t t = 0; t < tris; ++t) {
        uint32_t a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1], c = mesh.indices[3 * t + 2];
        // A triangle naming a vertex the mesh does not have is left out, here and in the rim; so
        // are one or two indices left over at the end.
        if (a < nv && b < nv && c < nv) list_.AddTriangle(first + a, first + b, first + c);
    }
    if (edges_ == EdgeStyle::Feathered) RimMeshOutline(first, mesh);
}

// Open edges (used by one triangle) are the mesh's outline; each one gets a soft rim. Edges are
// matched by position, so meshes built from separate quads (and meshes that already fade their
// own edges) get a rim only where they really end. Sorted buffers stand in for hash maps, so
// nothing is allocated once the scratch has grown.
void ShapePainter::RimMeshOutline(uint32_t first, const Mesh& mesh) {
    const std::vector<Vec2>& world = s_.world;
    const std::vector<Color>& colors = s_.colors;
    const size_t nv = world.size();
    auto& positions = s_.positions;
    positions.resize(nv);
    for (size_t i = 0; i < nv; ++i) {
        // Snaps to 1/256 of a pixel, so corners that differ by rounding usually match: 1.5 becomes
        // 384. Going through a signed integer gives negative coordinates well-defined bits to pack
        // into the key.
        auto qx = static_cast<uint32_t>(static_cast<int32_t>(std::lround(world[i].x * 256.0f)));
        auto qy = static_cast<uint32_t>(static_cast<int32_t>(std::lround(world[i].y * 256.0f)));
        positions[i] = {(static_cast<uint64_t>(qx) << 32) | qy, static_cast<uint32_t>(i)};
    }
    // Equal places sort by vertex index, so the lowest index comes first in its group and becomes
    // the one they all share.
    std::sort(positions.begin(), positions.end());
    // Every vertex stands for the first one at its place.
    std::vector<uint32_t>& canon = s_.canon;
    canon.resize(nv);
    for (size_t i = 0; i < nv; ++i) {
        bool same = i > 0 && positions[i].first == positions[i - 1].first;
        // If vertices 2 and 5 lie at one place, both entries become 2.
        canon[positions[i].second] = same ? canon[positions[i - 1].second] : positions[i].second;
    }
    auto& edges = s_.edges;
    edges.clear();
    size_t tris = mesh.indices.size() / 3;
    for (size_t t = 0; t < tris; ++t) {
        uint32_t v[3] = {mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]};
        if (v[0] >= nv || v[1] >= nv || v[2] >= nv) continue;
        for (int e = 0; e < 3; ++e) {
            uint32_t a = v[e], b = v[(e + 1) % 3], o = v[(e + 2) % 3];
            uint32_t ca = canon[a], cb = canon[b];
            // Both ends share a place, so the edge has no length and no side to soften.
            if (ca == cb) continue;
            // Smaller index first, so that neighbours running along the edge in opposite
            // directions get the same key.
            uint64_t key = (static_cast<uint64_t>(std::min(ca, cb)) << 32) | std::max(ca, cb);
            edges.push_back({key, static_cast<uint32_t>(edges.size()), a, b, o});
        }
    }
    // Brings the uses of one edge together. std::sort does not keep equal elements in order, so
    // the order they were met in settles ties.
    std::sort(edges.begin(), edges.end(), [](const ShapeScratch::EdgeUse& p, const ShapeScratch::EdgeUse& q) {
        return p.key != q.key ? p.key < q.key : p.order < q.order;
    });
    // Keep the edges used once, in the order they were met.
    size_t open = 0;
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].key == edges[i].key) ++j;
        const auto& e = edges[i];
        // A run of one is an edge with a triangle on just one side. If both ends are already clear
        // the mesh fades there by itself and needs no rim. `open` never passes `i`, so writing in
        // place overwrites nothing still to be read.
        if (j == i + 1 && (colors[e.a].a > 0 || colors[e.b].a > 0)) edges[open++] = e;
        i = j;
    }
    edges.resize(open);
    if (edges.empty()) return;
    // Back to the order of the triangles, which then decides the order the rim's vertices are
    // added in.
    std::sort(edges.begin(), edges.end(), [](const ShapeScratch::EdgeUse& p, const ShapeScratch::EdgeUse& q) {
        return p.order < q.order;
    });
    std::vector<Vec2>& rim = s_.normals;
    rim.assign(nv, Vec2{0, 0});
    for (const auto& use : edges) {
        Vec2 d = world[use.b] - world[use.a];
        Vec2 nrm = Normalized({d.y, -d.x});
        // Turned away from the triangle's third corner, so the mesh's triangles may wind either
        // way.
        if (Dot(nrm, world[use.opposite] - world[use.a]) > 0) nrm = -nrm;
        // Summed at the shared vertex, so edges from separate quads that meet at one place agree
        // on one direction.
        rim[canon[use.a]] += nrm;
        rim[canon[use.b]] += nrm;
    }
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    std::vector<uint32_t>& outer = s_.outer;
    outer.assign(nv, kNone);
    auto outerOf = [&](uint32_t v) {
        uint32_t c = canon[v];
        // Made when first asked for, then shared by the other open edges at that place, which
        // closes the rim round corners. It lies a whole pixel outside, as the mesh's own edge
        // stays solid, and is clear in the colour of the vertex that asked first.
        if (outer[c] == kNone)
            outer[c] =
                list_.AddVertex(world[c] + Normalized(rim[c]) * (2 * kFeather), colors[v].WithAlpha(0));
        return outer[c];
    };
    for (const auto& e : edges) {
        uint32_t oa = outerOf(e.a), ob = outerOf(e.b);
        // The inner side uses the triangle's own vertices rather than the shared ones, so the rim
        // starts in exactly the colours the mesh ends with.
        list_.AddTriangle(first + e.a, first + e.b, ob);
        list_.AddTriangle(first + e.a, ob, oa);
    }
}

}  // namespace host
