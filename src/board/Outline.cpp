/*
 * Generates the meshes of the board outline: straight bands for sides and quarter rings for
 * corners. A band looks at whether its two corner graphics are shown while it builds its mesh, so
 * corners have to be switched before that happens. Vertices are white, with alpha used only for
 * the soft rims of the rings.
 */
#include "board/Outline.h"

#include <algorithm>
#include <cmath>

#include "board/GridCell.h"
#include "host/scene/Node.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr host::Color kSolid{1, 1, 1, 1};

// One display pixel in local units: the width of the soft rim that smooths curved edges.
float PixelOf(const host::Graphic& g) {
    float pixels = g.Transform().LocalToWorld().ScaleX();
    // At half a pixel per unit the rim is 2 units wide. A scale of zero or less gives no rim
    // instead of a division by zero.
    return pixels > 0 ? 1.0f / pixels : 0.0f;
}

}  // namespace

void OutlineSide::PopulateMesh(host::Mesh& mesh) const {
    host::Rect r = Transform().GetRect();
    // A square rectangle counts as horizontal.
    const bool horizontal = r.width >= r.height;
    float from = horizontal ? r.xMin() : r.yMin();
    float to = horizontal ? r.xMax() : r.yMax();
    // A band from 0 to 100 with a trim of 10 runs from 10 to 90 when both corners show, and from
    // 10 to 100 when only the start corner does.
    if (GridCell::IsShown(startCorner)) from += trim;
    if (GridCell::IsShown(endCorner)) to -= trim;
    if (to <= from) return;
    host::Vec2 a = horizontal ? host::Vec2{from, r.yMin()} : host::Vec2{r.xMin(), from};
    host::Vec2 b = horizontal ? host::Vec2{to, r.yMax()} : host::Vec2{r.xMax(), to};
    uint32_t i0 = mesh.AddVertex(a, kSolid), i1 = mesh.AddVertex({b.x, a.y}, kSolid);
    uint32_t i2 = mesh.AddVertex(b, kSolid), i3 = mesh.AddVertex({a.x, b.y}, kSolid);
    mesh.AddTriangle(i0, i1, i2);
    mesh.AddTriangle(i0, i2, i3);
}

void OutlineCorner::PopulateMesh(host::Mesh& mesh) const {
    host::Rect r = Transform().GetRect();
    const float outer = std::min(r.width, r.height);
    const float inner = std::max(0.0f, outer - thickness);
    if (outer <= 0) return;
    const float feather = PixelOf(*this);
    host::Vec2 centre{r.x + hub.x * r.width, r.y + hub.y * r.height};
    // The arc opens away from the hub: a hub at x = 1 sweeps toward smaller x.
    const float sx = hub.x > 0.5f ? -1.0f : 1.0f, sy = hub.y > 0.5f ? -1.0f : 1.0f;
    constexpr int kSegments = 16;
    constexpr host::Color kClear{1, 1, 1, 0};
    // Per step: the soft inner rim, the solid ring, the soft outer rim.
    uint32_t prev[4] = {};
    // Sixteen steps over a quarter turn need 17 rows of vertices; the first row has no predecessor
    // to join.
    for (int i = 0; i <= kSegments; ++i) {
        float t = 1.5707963f * static_cast<float>(i) / kSegments;
        host::Vec2 dir{sx * std::cos(t), sy * std::sin(t)};
        // Clamped at the centre, since a negative radius would put the rim on the opposite side.
        uint32_t ring[4] = {mesh.AddVertex(centre + dir * std::max(0.0f, inner - feather), kClear),
                            mesh.AddVertex(centre + dir * inner, kSolid),
                            mesh.AddVertex(centre + dir * outer, kSolid),
                            mesh.AddVertex(centre + dir * (outer + feather), kClear)};
        if (i > 0) {
            for (int k = 0; k < 3; ++k) {
                mesh.AddTriangle(prev[k], ring[k], ring[k + 1]);
                mesh.AddTriangle(prev[k], ring[k + 1], prev[k + 1]);
            }
        }
        std::copy(ring, ring + 4, prev);
    }
}

}  // namespace Larkspur::Tanglewire
