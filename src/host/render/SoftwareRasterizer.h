#pragma once
// Draws DrawList triangles and text coverage masks into 32-bit pixels in memory (0xAARRGGBB, top
// row first): the screenshot, test and software-window path. Colours blend source-over. Inside a
// command, triangles sharing an edge split its pixels exactly (no seam, nothing blended twice);
// the command's outline edges are anti-aliased by the pixel's coverage: a run of one colour by
// the exact share of each pixel its shape covers, triangles of blended colours by the distance
// to the edge. Keep one rasterizer per target: its working buffers are reused from frame to frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/math/Rect.h"
#include "host/render/DrawList.h"
#include "host/render/RasterSpans.h"

namespace host {

class SoftwareRasterizer {
public:
    // `pixels` holds `height` rows of `pitch` pixels each; it must outlive the rasterizer.
    SoftwareRasterizer(uint32_t* pixels, int width, int height, int pitch);

    // The span path to run (tests compare them); the best one the processor has by default.
    void UseSimd(raster::SimdLevel level);
    // Confines every later Clear and fill to the pixels that `damage` touches (world pixels,
    // y up); pixels inside come out exactly as an unconfined repaint would leave them.
    void LimitTo(const Rect& damage);
    void LimitToWhole();

    // Looks over `list` once before its commands are drawn: where a later command paints an
    // opaque rectangle, Clear and the fills of earlier commands of this list skip those pixels,
    // and commands wholly outside the limit are passed over cheaply.
    void Prepare(const DrawList& list);
    void Clear(Color color);
    // Fills the triangles of one command, clipped to its clip rectangle.
    void FillTriangles(const DrawList& list, const DrawCommand& command);
    // Blends an 8-bit coverage mask (a rendered text run) in `color`. `topLeft` is in world
    // pixels (y up); the mask is scaled by `scale` and turned `degrees` counter-clockwise about it.
    void BlendMask(const uint8_t* coverage, int width, int height, int pitch, Vec2 topLeft, float scale,
                   float degrees, Color color, const std::optional<Rect>& clip);

private:
    struct Box {
        int x0, y0, x1, y1;  // pixel rows and columns, half-open, top row 0
    };
    struct Occluder {
        Box box;
        int64_t command;  // its index in the prepared list
    };
    static constexpr size_t kMaxOccluders =
        4;  // the largest opaque rectangles; enough for backdrops and bars
    struct EdgeSlot {
        uint64_t from = 0, to = 0;  // the end points' coordinate bits, in a fixed order
        uint32_t uses = 0;
        uint32_t stamp = 0;  // the outline pass it belongs to; any other is an empty slot
    };
    struct Corner {
        float x, y;    // row space: x right, y down
        uint32_t rgb;  // its colour as 8-bit channels and opacity as 0..256
        uint32_t a256;
        const Color* color;
    };

    Box ClipBox(const std::optional<Rect>& clip) const;
    Box Bounds(const Vertex* v, uint32_t count) const;
    static bool Overlaps(const Box& a, const Box& b);
    // Marks the vertices whose triangles close all round them (vertexTurn_ zero).
    void FindSurrounded(const uint32_t* idx, uint32_t indexCount, uint32_t vertexCount);
    // After FindSurrounded: which edges no other triangle of the command has, matched by place.
    void FindOutline(const Vertex* v, const uint32_t* idx, uint32_t indexCount, uint32_t vertexCount);
    // Whether the command's runs share no vertex, nor any place: then none shares an edge with
    // another.
    bool RunsApart(const Vertex* v, const uint32_t* idx);
    // Whether the triangle edge starting at this index of the command is on its outline.
    bool IsOutline(uint32_t edge) const;
    // Opens the place table for up to `entries` keys.
    void StartTable(size_t entries);
    uint32_t Slot(Vec2 a, Vec2 b);
    void Triangle(const Corner* (&c)[3], const bool (&aa)[3], const Box& box, int64_t command);
    // Which edges of a run count: those the outline pass found, or (runs that share no place with
    // another, without that pass) every edge not seen to cancel out.
    enum class EdgeChoice { Outline, Uncancelled };
    // Fills a run of triangles of one colour as the shape their edges enclose, with each pixel's
    // share of the shape as its coverage. False (nothing drawn) when those edges do not enclose
    // exactly what the triangles cover.
    bool FillOneColour(const uint32_t* idx, uint32_t from, uint32_t to, const Box& box, int64_t command,
                       EdgeChoice choice);
    // Calls `span(x0, x1)` (inclusive) for the pieces of row `y` no later opaque command hides.
    template <class Span>
    void Unhidden(int y, int x0, int x1, int64_t command, Span&& span) const;

    uint32_t* pixels_;
    int width_, height_, pitch_;
    Box limit_;
    const raster::SpanOps* spans_;

    const DrawList* prepared_ = nullptr;
    std::vector<Box> commandBounds_;
    std::vector<Occluder> occluders_;
    std::vector<uint32_t> vertexTurn_;  // zero where a vertex is surrounded by its triangles
    struct Run {
        uint32_t from, to;  // the command's indices
        bool oneColour;     // or a single triangle of blended colours
    };
    std::vector<Run> runs_;
    std::vector<uint32_t> vertexRun_;  // the run a vertex belongs to
    std::vector<EdgeSlot> edges_;
    size_t slots_ = 0;  // the part of edges_ the current command uses
    uint32_t stamp_ = 0;
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    std::vector<uint32_t> edgeSlot_;  // per index of the command: its edge's slot, or kNoSlot
    std::vector<Corner> corners_;     // the command's vertices, worked out once for all its triangles
    struct OutlineEdge {
        float xa, ya, xb, yb;   // row space, ya < yb
        float dxdy, stepsPerX;  // its slope, and the height steps it rises per column
        float xAtRow;           // where it crosses the top of the row being made
        int yaSub, ybSub;       // the same heights in whole steps
        int winding;            // +1 or -1: which way it crosses a row, in its triangle's turn
    };
    std::vector<OutlineEdge> outline_;
    static constexpr uint32_t kNoEdge = 0xFFFFFFFFu;
    std::vector<uint32_t> startsAt_, nextEdge_, active_;  // edges by the first row they cross
    // Where an outline crosses a pixel of a row: what it adds to the pixels right of it (cover),
    // and to this one (area). A row's coverage is the running sum of its cells from the left.
    struct Cell {
        int x, cover, area;
    };
    std::vector<Cell> cells_;  // one row's
    struct Paint {
        int s, t;  // pixel columns, inclusive
        uint32_t a;
    };
    std::vector<Paint> paints_;         // what a row with the same cells as the rows below painted
    std::vector<double> triangleArea_;  // a run's, twice over and signed by its turn
    std::vector<uint64_t> turned_;      // a run's triangle edges as vertex pairs, in their turn
    // Writes the cells one piece of an outline edge crosses inside a row, from column place xa to
    // xb, `dy` steps high (signed by its winding); columns from xEnd on change nothing drawn.
    static Cell* AddPiece(Cell* out, float xa, float xb, int dy, float stepsPerX, int xEnd);
    bool anyOutlineCandidate_ = false;
};

template <class Span>
void SoftwareRasterizer::Unhidden(int y, int x0, int x1, int64_t command, Span&& span) const {
    // Up to four occluders cut a run into at most five pieces; a small stack holds them.
    struct Piece {
        int x0, x1;
        size_t next;
    };
    Piece stack[2 * kMaxOccluders + 2];
    int top = 0;
    stack[top++] = {x0, x1, 0};
    while (top > 0) {
        Piece p = stack[--top];
        size_t k = p.next;
        while (k < occluders_.size()) {
            const Occluder& o = occluders_[k];
            if (o.command > command && y >= o.box.y0 && y < o.box.y1 && p.x0 < o.box.x1 && o.box.x0 <= p.x1)
                break;
            ++k;
        }
        if (k == occluders_.size()) {
            span(p.x0, p.x1);
            continue;
        }
        const Box& b = occluders_[k].box;
        if (p.x0 < b.x0) stack[top++] = {p.x0, b.x0 - 1, k + 1};
        if (p.x1 >= b.x1) stack[top++] = {b.x1, p.x1, k + 1};
    }
}

}  // namespace host
