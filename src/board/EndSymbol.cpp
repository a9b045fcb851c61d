/*
 * Builds the small shapes that mark end points as triangle meshes. Outline helpers return corner
 * lists in unit space, Painter converts them to display units and adds triangles with a soft rim,
 * and Draw maps a shape number to outlines and paint calls. PopulateMesh works out the placement
 * from the rectangle and hands shape_ to Draw, so a shape change only has to store the number and
 * flag the mesh. ToneFor stands apart from this path and uses neither the shape nor the mesh.
 */
#include "board/EndSymbol.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/scene/Node.h"

namespace Larkspur::Tanglewire {

namespace {

using host::Vec2;
using Outline = std::vector<Vec2>;

// Both are white, so only alpha changes, from 1 to 0, across the soft rim.
constexpr host::Color kSolid{1, 1, 1, 1};
constexpr host::Color kClear{1, 1, 1, 0};
constexpr float kPi = 3.14159265f;

// Shapes are drawn in units of the symbol's radius, centred on the origin.
Outline Regular(int corners, float radius, float startDegrees, float squashX = 1) {
    Outline out;
    for (int i = 0; i < corners; ++i) {
        // Corners run counter-clockwise from startDegrees. With 4 corners, radius 1, start 90 and
        // squashX 0.8 they are (0, 1), (-0.8, 0), (0, -1) and (0.8, 0), a narrow diamond.
        float t =
            (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * kPi / 180.0f;
        out.push_back({std::cos(t) * radius * squashX, std::sin(t) * radius});
    }
    return out;
}

// Ten points 36 degrees apart, even ones on the outer radius and odd ones on the inner, give five
// tips with the first pointing straight up.
Outline Star(float outer, float inner) {
    Outline out;
    for (int i = 0; i < 10; ++i) {
        float t = (90.0f + 36.0f * static_cast<float>(i)) * kPi / 180.0f;
        float r = i % 2 == 0 ? outer : inner;
        out.push_back({std::cos(t) * r, std::sin(t) * r});
    }
    return out;
}

// `extent` is how far each arm reaches and `half` is half its width. The twelve corners are listed
// in order round the edge, then rotated, so 45 degrees turns the upright cross into an X.
Outline Plus(float extent, float half, float degrees) {
    const Vec2 corners[] = {{half, half},    {half, extent},   {-half, extent}, {-half, half},
                            {-extent, half}, {-extent, -half}, {-half, -half},  {-half, -extent},
                            {half, -extent}, {half, -half},    {extent, -half}, {extent, half}};
    const float t = degrees * kPi / 180.0f, c = std::cos(t), s = std::sin(t);
    Outline out;
    for (Vec2 p : corners) out.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
    return out;
}

// The fixed corner order lets Band pair the corners of two boxes by index.
Outline Box(float halfX, float halfY) {
    return {{halfX, halfY}, {-halfX, halfY}, {-halfX, -halfY}, {halfX, -halfY}};
}

Outline Shift(Outline outline, Vec2 by) {
    for (Vec2& p : outline) p = p + by;
    return outline;
}

// Paints in display units: `centre` and `scale` place the unit shape, `feather` is one pixel.
struct Painter {
    host::Mesh& mesh;
    Vec2 centre;
    float scale;
    float feather;

    Vec2 At(Vec2 unit) const { return centre + unit * scale; }
    // Pushed out (or in) along the ray from `hub` by one feather width.
    Vec2 Soft(Vec2 unit, Vec2 hub, float sign) const {
        // The offset is applied after scaling, so the rim keeps its width whatever the symbol's
        // size: with scale 10 and feather 0.5, a point at unit distance 1 from the hub moves from
        // 10 to 10.5. A point lying on the hub has no direction and stays put, which also avoids
        // dividing by zero.
        Vec2 p = At(unit), h = At(hub), d = p - h;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        return len > 0 ? p + d * (sign * feather / len) : p;
    }

    // A shape every point of whose edge can be seen from `hub` (convex shapes, stars, crosses).
    void Fill(const Outline& outline, Vec2 hub) const {
        // A fan of triangles from the hub covers the inside, and two more triangles per edge form
        // the rim that fades out. A 32-corner circle takes 65 vertices and 96 triangles.
        const uint32_t h = mesh.AddVertex(At(hub), kSolid);
        const size_t n = outline.size();
        std::vector<uint32_t> inner, outer;
        for (Vec2 p : outline) {
            inner.push_back(mesh.AddVertex(At(p), kSolid));
            outer.push_back(mesh.AddVertex(Soft(p, hub, 1), kClear));
        }
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            mesh.AddTriangle(h, inner[i], inner[j]);
            mesh.AddTriangle(inner[i], outer[i], outer[j]);
            mesh.AddTriangle(inner[i], outer[j], inner[j]);
        }
    }
    // Needs at least one corner, because Centroid divides by their number. The mean of the corners
    // lies inside a convex outline, so this form suits those; stars and crosses pass their hub
    // explicitly.
    void Fill(const Outline& outline) const { Fill(outline, Centroid(outline)); }

    // The band between two outlines of the same corner count around the origin.
    void Band(const Outline& outside, const Outline& inside) const {
        // Corner k of one outline is joined to corner k of the other, so both must start at the
        // same angle and run the same way. The sign of -1 sends the inner rim toward the origin,
        // into the hole.
        const size_t n = outside.size();
        std::vector<uint32_t> o, oSoft, i, iSoft;
        for (size_t k = 0; k < n; ++k) {
            o.push_back(mesh.AddVertex(At(outside[k]), kSolid));
            oSoft.push_back(mesh.AddVertex(Soft(outside[k], {0, 0}, 1), kClear));
            i.push_back(mesh.AddVertex(At(inside[k]), kSolid));
            iSoft.push_back(mesh.AddVertex(Soft(inside[k], {0, 0}, -1), kClear));
        }
        for (size_t k = 0; k < n; ++k) {
            size_t m = (k + 1) % n;
            mesh.AddTriangle(o[k], o[m], i[m]);
            mesh.AddTriangle(o[k], i[m], i[k]);
            mesh.AddTriangle(o[k], oSoft[k], oSoft[m]);
            mesh.AddTriangle(o[k], oSoft[m], o[m]);
            mesh.AddTriangle(i[k], i[m], iSoft[m]);
            mesh.AddTriangle(i[k], iSoft[m], iSoft[k]);
        }
    }

    static Vec2 Centroid(const Outline& outline) {
        Vec2 sum{0, 0};
        for (Vec2 p : outline) sum = sum + p;
        return sum * (1.0f / static_cast<float>(outline.size()));
    }
};

// The corner count is fixed, so any two circles can be paired in Band.
Outline Circle(float radius, Vec2 at = {0, 0}) {
    return Shift(Regular(32, radius, 0), at);
}

void Draw(const Painter& paint, int shape) {
    switch (shape) {
        case 0:
            paint.Fill(Circle(0.62f));
            break;  // a dot, well inside the ring of shape 6
        case 1:
            paint.Fill(Box(0.78f, 0.78f));
            break;
        case 2:
            // Before the shift the triangle spans y from 1.05 down to -0.525; moving it by -0.18
            // makes that 0.87 to -0.705, closer to centred.
            paint.Fill(Shift(Regular(3, 1.05f, 90), {0, -0.18f}));
            break;
        case 3:
            paint.Fill(Regular(4, 1.0f, 90, 0.8f));
            break;
        case 4:
            // The hub moves with the outline; left at the origin it would no longer be the star's
            // centre.
            paint.Fill(Shift(Star(1.05f, 0.45f), {0, -0.06f}), {0, -0.06f});
            break;
        case 5:
            paint.Fill(Plus(0.95f, 0.3f, 0), {0, 0});
            break;
        case 6:
            paint.Band(Circle(0.92f), Circle(0.56f));
            break;
        case 7:
            paint.Fill(Box(0.95f, 0.32f));
            break;
        case 8:
            paint.Fill(Plus(1.0f, 0.27f, 45), {0, 0});
            break;
        case 9:
            paint.Fill(Box(0.32f, 0.95f));
            break;
        case 10:
            paint.Fill(Shift(Regular(3, 1.05f, -90), {0, 0.18f}));
            break;
        case 11:
            paint.Band(Box(0.8f, 0.8f), Box(0.44f, 0.44f));
            break;
        case 12:
            // The dots span 0.14 to 0.90 on either side, leaving a gap of 0.28 between them.
            paint.Fill(Circle(0.38f, {-0.52f, 0}));
            paint.Fill(Circle(0.38f, {0.52f, 0}));
            break;
        case 13: {
            Outline half;
            for (int i = 0; i <= 16; ++i) {
                float t = kPi * static_cast<float>(i) / 16.0f;
                // Seventeen points trace the arc and the closing edge of the fan makes the flat
                // side. Lowering by 0.42 puts the shape between y -0.42 and 0.56.
                half.push_back({std::cos(t) * 0.98f, std::sin(t) * 0.98f - 0.42f});
            }
            paint.Fill(half);
            break;
        }
        case 14:
            paint.Fill({{0.78f, 0.9f}, {-0.78f, 0.9f}, {0, 0}});
            paint.Fill({{-0.78f, -0.9f}, {0.78f, -0.9f}, {0, 0}});
            break;
        // SetShape keeps the number within 0 to 15, so only 15 arrives here.
        default:
            paint.Band(Circle(0.98f), Circle(0.72f));
            paint.Fill(Circle(0.38f));
            break;
    }
}

}  // namespace

void EndSymbol::SetShape(int shape) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 15,
    // 16 becomes 0.
    shape_ = ((shape % kShapeCount) + kShapeCount) % kShapeCount;
    SetMeshChanged();
}

host::Color EndSymbol::ToneFor(host::Color lineColor) {
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light. Pure red gives
    // 0.2126 and gets the dark tone; pure blue gives 0.0722 and gets white.
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float luminance =
        0.2126f * linear(lineColor.r) + 0.7152f * linear(lineColor.g) + 0.0722f * linear(lineColor.b);
    // Where black and white text would contrast equally with the colour.
    return luminance > 0.18f ? host::Color(0.06f, 0.08f, 0.13f, 1) : host::Color(1, 1, 1, 1);
}

void EndSymbol::PopulateMesh(host::Mesh& mesh) const {
    host::Rect r = Transform().GetRect();
    const float side = std::min(r.width, r.height);
    // A collapsed rectangle or a size of zero or less adds nothing to the mesh.
    if (side <= 0 || size <= 0) return;
    // One over the scale is the length of a screen pixel in local units: at scale 2 the feather is
    // 0.5. A scale that is not positive gives a feather of 0, so the rim has no width.
    const float pixels = Transform().LocalToWorld().ScaleX();
    Draw(Painter{mesh, r.Center(), side * size * 0.5f, pixels > 0 ? 1.0f / pixels : 0.0f}, shape_);
}

}  // namespace Larkspur::Tanglewire
