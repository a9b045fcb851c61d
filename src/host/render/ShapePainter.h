#pragma once
// Turns shapes given in an element's local units into anti-aliased triangles of a DrawList.
// Every edge gets a 1-pixel feather (an outer ring of vertices with alpha 0), so curves and
// diagonals look smooth on any backend that only fills triangles.
#include <span>
#include <vector>

#include "host/math/Affine.h"
#include "host/math/Rect.h"
#include "host/render/DrawList.h"

namespace host {

struct Mesh;

class ShapePainter {
public:
    // Shapes are added to the list's open triangle command, mapped by `toWorld`.
    ShapePainter(DrawList& list, const Affine& toWorld);

    void FillRect(const Rect& r, Color c);
    void FillRoundedRect(const Rect& r, float radius, Color c);
    void FillEllipse(const Rect& r, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    // A closed contour that every ray from `center` crosses once (convex shapes, stars, gears).
    void FillPolygon(std::span<const Vec2> contour, Vec2 center, Color c);
    void FillPolygon(std::span<const Vec2> contour, Color c);
    // The area between two closed contours with the same number of points (rings, outlines).
    void FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c);
    // `radius` is the outer edge; the ring grows inward by `thickness`.
    void Ring(Vec2 center, float radius, float thickness, Color c);
    // Degrees counter-clockwise from the +x axis; `radius` is the centre line of the stroke.
    void Arc(Vec2 center, float radius, float width, float startDegrees, float sweepDegrees, Color c,
             bool roundCaps);
    void Polyline(std::span<const Vec2> points, float width, Color c, bool roundCaps);
    // A mesh in local units; its colours are multiplied by `tint`. Open edges get the feather.
    void FillMesh(const Mesh& mesh, Color tint);

    // Local-space contours, counter-clockwise. `fillTo` cuts them at that local x (fill from the left).
    // `segments` per corner (or around the ellipse) fixes the point count so that an inset copy
    // of a contour pairs up with it point for point; -1 picks it from the size on screen.
    std::vector<Vec2> RoundedRectContour(const Rect& r, float radius, int segments = -1) const;
    std::vector<Vec2> EllipseContour(const Rect& r, int segments = -1) const;
    std::vector<Vec2> ArcPoints(Vec2 center, float radius, float startDegrees, float sweepDegrees) const;
    static std::vector<Vec2> ClipLeftOf(std::span<const Vec2> contour, float maxX);

    // Local units to pixels (geometric mean of the axes' scales).
    float PixelScale() const { return pixelScale_; }
    // Segments for an arc of this local radius, fine enough that the chords stay within a
    // tenth of a pixel of the curve.
    int SegmentsFor(float localRadius, float sweepDegrees) const;

private:
    std::vector<Vec2> ToWorld(std::span<const Vec2> local) const;
    void FillWorld(std::vector<Vec2> contour, Vec2 center, Color c);
    void StrokeWorld(std::vector<Vec2> points, float width, Color c, bool roundCaps);
    struct CapEnds {
        uint32_t center, fromSolid, fromFeather, toSolid, toFeather;
    };
    void RoundCap(float fromAngle, float solid, float feather, Color c, CapEnds ends);

    DrawList& list_;
    Affine toWorld_;
    float pixelScale_;
};

}  // namespace host
