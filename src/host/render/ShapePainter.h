#pragma once
// Turns shapes given in an element's local units into anti-aliased triangles of a DrawList.
// For backends that only fill triangles every edge gets a 1-pixel feather (an outer ring of
// vertices with alpha 0), so curves and diagonals look smooth. A target that smooths a command's
// outline by coverage itself gets the bare shapes: a third of the triangles, and larger ones.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/math/Affine.h"
#include "host/math/Rect.h"
#include "host/render/DrawList.h"

namespace host {

struct Mesh;

enum class EdgeStyle : uint8_t {
    Feathered,  // every edge fades out over a pixel of its own triangles
    Coverage,   // bare outlines; the target anti-aliases each command's outline edges
};

// Working buffers of the painter, kept by its owner so that repainting allocates nothing once
// they have grown.
struct ShapeScratch {
    std::vector<Vec2> world, world2, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> canon, outer;
    std::vector<std::pair<uint64_t, uint32_t>> positions;
    struct EdgeUse {
        uint64_t key;
        uint32_t order, a, b, opposite;
    };
    std::vector<EdgeUse> edges;
};

class ShapePainter {
public:
    // Shapes are added to the list's open triangle command, mapped by `toWorld`. Without
    // `scratch` the painter uses buffers of its own.
    ShapePainter(DrawList& list, const Affine& toWorld, EdgeStyle edges = EdgeStyle::Feathered,
                 ShapeScratch* scratch = nullptr);

    void FillRect(const Rect& r, Color c);
    void FillRoundedRect(const Rect& r, float radius, Color c);
    // With `segments` per corner, as RoundedRectContour gives them.
    void FillRoundedRect(const Rect& r, float radius, int segments, Color c);
    void FillEllipse(const Rect& r, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    // A closed contour that every ray from `center` crosses once (convex shapes, stars, gears).
    void FillPolygon(std::span<const Vec2> contour, Vec2 center, Color c);
    void FillPolygon(std::span<const Vec2> contour, Color c);
    // The area between two closed contours with the same number of points (rings, outlines).
    void FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c);
    // The band between RoundedRectContour(r, radius, n) and RoundedRectContour(Inset(r, width),
    // max(radius - width, 0), n), given as `outer` and `inner`: drawn as FillBand does, and marked
    // as a rounded band where it holds a command alone.
    void FillRoundedBand(std::span<const Vec2> outer, std::span<const Vec2> inner, const Rect& r,
                         float radius, float width, Color c);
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
    // The `out` forms fill a caller's buffer.
    std::vector<Vec2> RoundedRectContour(const Rect& r, float radius, int segments = -1) const;
    void RoundedRectContour(const Rect& r, float radius, int segments, std::vector<Vec2>& out) const;
    std::vector<Vec2> EllipseContour(const Rect& r, int segments = -1) const;
    void EllipseContour(const Rect& r, int segments, std::vector<Vec2>& out) const;
    std::vector<Vec2> ArcPoints(Vec2 center, float radius, float startDegrees, float sweepDegrees) const;
    void ArcPoints(Vec2 center, float radius, float startDegrees, float sweepDegrees,
                   std::vector<Vec2>& out) const;
    static std::vector<Vec2> ClipLeftOf(std::span<const Vec2> contour, float maxX);
    static void ClipLeftOf(std::span<const Vec2> contour, float maxX, std::vector<Vec2>& out);

    // Local units to pixels (geometric mean of the axes' scales).
    float PixelScale() const { return pixelScale_; }
    // Segments for an arc of this local radius, fine enough that the chords stay within a
    // tenth of a pixel of the curve.
    int SegmentsFor(float localRadius, float sweepDegrees) const;

private:
    // FillBand; true when it gave the bare outlines.
    bool Band(std::span<const Vec2> outerLocal, std::span<const Vec2> innerLocal, Color c);
    // Tells the list that the triangles from `firstIndex` on are this rounded rectangle (or band),
    // when it lies square on screen and the target smooths outlines itself.
    void NoteRoundedRect(uint32_t firstIndex, const Rect& r, float radius, float band, int segments, Color c);
    void ToWorld(std::span<const Vec2> local, std::vector<Vec2>& out) const;
    void FillWorld(std::vector<Vec2>& contour, Vec2 center, Color c);
    void StrokeWorld(std::vector<Vec2>& points, float width, Color c, bool roundCaps);
    void StrokeBare(const std::vector<Vec2>& points, float half, Color c, bool roundCaps);
    struct CapEnds {
        uint32_t center, fromSolid, fromFeather, toSolid, toFeather;
    };
    void RoundCap(float fromAngle, float solid, float feather, Color c, CapEnds ends);
    void BareCap(float fromAngle, float radius, Color c, uint32_t center, uint32_t from, uint32_t to);
    void RimMeshOutline(uint32_t first, const Mesh& mesh);

    DrawList& list_;
    Affine toWorld_;
    float pixelScale_;
    EdgeStyle edges_;
    ShapeScratch own_;
    ShapeScratch& s_;
};

}  // namespace host
