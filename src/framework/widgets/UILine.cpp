/*
 * Turns a list of points into a triangle mesh: one quad per segment, a fan over each end and a fan
 * filling the outer side of each bend. SetPoints only marks the cached mesh stale; LineMesh
 * rebuilds it on the next request, from const calls, hence the mutable build state.
 */
#include "framework/widgets/UILine.h"

#include <cmath>

#include "framework/log/Utilities.h"

namespace Larkspur {

namespace {

constexpr host::Color kVertexColor{1, 1, 1, 1};
constexpr float kRadToDeg = 57.29578f;

host::Vec2 Normalized(host::Vec2 v) {
    float length = v.Length();
    return length > 0 ? v / length : host::Vec2{};
}

float Cross(host::Vec2 a, host::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(host::Vec2 a, host::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

void UILine::SetPoints(const std::vector<host::Vec2>& newPoints) {
    linePoints_.clear();
    for (size_t i = 0; i < newPoints.size(); ++i)
        if (i == 0 || !(newPoints[i] == newPoints[i - 1])) linePoints_.push_back(newPoints[i]);
    rebuildRequested_ = true;
    SetMeshChanged();
}

const host::Mesh& UILine::LineMesh() const {
    if (rebuildRequested_ || builtThickness_ != thickness || builtRoundness_ != lineRoundness) Rebuild();
    return mesh_;
}

void UILine::PopulateMesh(host::Mesh& mesh) const {
    mesh = LineMesh();
}

void UILine::AddRound(host::Vec2 centre, host::Vec2 facing, float degrees) const {
    int k = lineRoundness;
    if (k <= 0) return;
    // Starts half the angle to one side of facing and steps back across it: a cap of 180 with 8
    // triangles goes from +90 to -90 in steps of 22.5. A negative angle sweeps the other way.
    host::Vec2 previous = Normalized(Rotate(facing, degrees / 2));
    for (int j = 1; j <= k; ++j) {
        host::Vec2 next = Normalized(Rotate(previous, -degrees / static_cast<float>(k)));
        uint32_t a = mesh_.AddVertex(centre + previous * thickness, kVertexColor);
        uint32_t b = mesh_.AddVertex(centre + next * thickness, kVertexColor);
        uint32_t c = mesh_.AddVertex(centre, kVertexColor);
        mesh_.AddTriangle(a, b, c);
        previous = next;
    }
}

void UILine::Rebuild() const {
    // Recorded before the early returns, so a line with nothing to draw is not rebuilt on each
    // call.
    rebuildRequested_ = false;
    builtThickness_ = thickness;
    builtRoundness_ = lineRoundness;
    mesh_.Clear();
    const std::vector<host::Vec2>& p = linePoints_;
    if (p.size() < 2) return;

    // Caps face away from the nearest point that differs from the end, so repeated end points
    // (edits made straight to LinePoints) cannot give a cap without a direction.
    size_t first = 1;
    while (first < p.size() && p[first] == p[0]) ++first;
    if (first == p.size()) return;  // every point is the same: nothing to draw
    // The search back cannot run below 0: p[first] differs from p[0], so at least one of the two
    // differs from the last point.
    size_t beforeLast = p.size() - 2;
    while (p[beforeLast] == p.back()) --beforeLast;

    AddRound(p[0], p[0] - p[first], 180);
    bool hasPrevious = false;
    host::Vec2 previousDir, previousNormal;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // previousDir survives the skip, so the joint still forms between the real segments on
        // either side.
        if (p[i + 1] == p[i]) continue;
        host::Vec2 d = Normalized(p[i + 1] - p[i]);
        host::Vec2 n = Rotate(d, -90);
        uint32_t v0 = mesh_.AddVertex(p[i] - n * thickness, kVertexColor);
        mesh_.AddVertex(p[i + 1] - n * thickness, kVertexColor);
        mesh_.AddVertex(p[i + 1] + n * thickness, kVertexColor);
        mesh_.AddVertex(p[i] + n * thickness, kVertexColor);
        mesh_.AddTriangle(v0, v0 + 1, v0 + 2);
        mesh_.AddTriangle(v0 + 2, v0 + 3, v0);
        if (hasPrevious) {
            // Signed turn: heading (1, 0) then (0, 1) gives cross 1 and dot 0, so a is 90;
            // straight on gives 0 and needs no joint.
            float a = std::atan2(Cross(previousDir, d), Dot(previousDir, d)) * kRadToDeg;
            if (a != 0) {
                // The quads overlap on the inside of a bend and leave a gap on the outside; the
                // sign of a picks that outer side.
                float side = a > 0 ? 1.0f : -1.0f;
                host::Vec2 c1 = p[i] + previousNormal * (thickness * side);
                host::Vec2 c2 = p[i] + n * (thickness * side);
                host::Vec2 facing = (c1 + c2) * 0.5f - p[i];
                // A full turn back has its two corners opposite each other: the joint then
                // faces straight on.
                if (facing.Length() < thickness * 1e-4f) facing = previousDir;
                AddRound(p[i], facing, a);
            }
        }
        previousDir = d;
        previousNormal = n;
        hasPrevious = true;
    }
    AddRound(p.back(), p.back() - p[beforeLast], 180);
}

}  // namespace Larkspur
