#include "board/LinePiece.h"

#include <algorithm>
#include <cmath>

#include "host/scene/Node.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr host::Color kSolid{1, 1, 1, 1};
constexpr host::Color kClear{1, 1, 1, 0};

void AddQuad(host::Mesh& mesh, host::Vec2 a, host::Vec2 b, host::Vec2 c, host::Vec2 d, host::Color ca,
             host::Color cb, host::Color cc, host::Color cd) {
    uint32_t ia = mesh.AddVertex(a, ca), ib = mesh.AddVertex(b, cb);
    uint32_t ic = mesh.AddVertex(c, cc), id = mesh.AddVertex(d, cd);
    mesh.AddTriangle(ia, ib, ic);
    mesh.AddTriangle(ia, ic, id);
}

// An arm from the centre to one edge: `along` points to the edge, `across` spans its width. The
// long sides get a soft rim; the far end stays hard and runs one pixel past the edge, under the
// neighbour's arm, so the two never leave a half-covered seam between them at any scale.
void AddArm(host::Mesh& mesh, host::Vec2 centre, host::Vec2 along, host::Vec2 across, float length,
            float half, float feather) {
    host::Vec2 end = centre + along * length;
    host::Vec2 w = across * half, f = across * (half + feather);
    AddQuad(mesh, centre - w, end - w, end + w, centre + w, kSolid, kSolid, kSolid, kSolid);
    AddQuad(mesh, centre + w, end + w, end + f, centre + f, kSolid, kSolid, kClear, kClear);
    AddQuad(mesh, centre - f, end - f, end - w, centre - w, kClear, kClear, kSolid, kSolid);
}

void AddDisc(host::Mesh& mesh, host::Vec2 centre, float radius, float feather) {
    // Enough segments that the rim never shows facets at phone sizes.
    int segments = std::clamp(static_cast<int>(radius / std::max(feather, 1e-3f)), 16, 64);
    uint32_t hub = mesh.AddVertex(centre, kSolid);
    uint32_t firstInner = 0, firstOuter = 0, prevInner = 0, prevOuter = 0;
    for (int i = 0; i <= segments; ++i) {
        float t = 6.2831853f * static_cast<float>(i % segments) / static_cast<float>(segments);
        host::Vec2 dir{std::cos(t), std::sin(t)};
        uint32_t inner, outer;
        if (i == segments) {
            inner = firstInner;
            outer = firstOuter;
        } else {
            inner = mesh.AddVertex(centre + dir * radius, kSolid);
            outer = mesh.AddVertex(centre + dir * (radius + feather), kClear);
        }
        if (i == 0) {
            firstInner = inner;
            firstOuter = outer;
        } else {
            mesh.AddTriangle(hub, prevInner, inner);
            mesh.AddTriangle(prevInner, prevOuter, outer);
            mesh.AddTriangle(prevInner, outer, inner);
        }
        prevInner = inner;
        prevOuter = outer;
    }
}

}  // namespace

void LinePiece::PopulateMesh(host::Mesh& mesh) const {
    host::Rect r = Transform().GetRect();
    float side = std::min(r.width, r.height);
    if (side <= 0) return;
    // One display pixel in local units, so the soft rim stays a pixel wide at any board size.
    float pixels = Transform().LocalToWorld().ScaleX();
    float feather = pixels > 0 ? 1.0f / pixels : 0.0f;
    host::Vec2 c = r.Center();
    float half = thickness * side * 0.5f;
    if (top) AddArm(mesh, c, {0, 1}, {1, 0}, r.yMax() - c.y + feather, half, feather);
    if (bottom) AddArm(mesh, c, {0, -1}, {1, 0}, c.y - r.yMin() + feather, half, feather);
    if (left) AddArm(mesh, c, {-1, 0}, {0, 1}, c.x - r.xMin() + feather, half, feather);
    if (right) AddArm(mesh, c, {1, 0}, {0, 1}, r.xMax() - c.x + feather, half, feather);
    bool straight = (top && bottom && !left && !right) || (left && right && !top && !bottom);
    if (!straight && discDiameter > 0) AddDisc(mesh, c, discDiameter * side * 0.5f, feather);
}

}  // namespace Larkspur::Tanglewire
