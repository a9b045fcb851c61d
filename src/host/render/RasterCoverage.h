#pragma once
// The rasteriser's second stage: the exact share of each pixel that a closed outline encloses.
// Each outline edge is cut into pieces, one per row it crosses, and each piece into cells, one
// per pixel it crosses: what it adds to the pixels right of it (cover) and to its own (area).
// A row's coverage is the running sum of its sorted cells from the left, handed to a sink as
// spans of pixels covered alike. Places are counted in whole 1/256 steps of a pixel, so the pieces of an
// outline add up exactly: a row inside covers its pixels wholly, whatever the cells' order.
// Rows crossed only by the same upright edges have the same spans, which are handed on again
// without being worked out. One scanner serves shape after shape: its buffers are reused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/render/RasterMath.h"
#include "host/render/RasterOutline.h"

namespace host::raster {

// A sink to scan into when speed does not matter (tests, tools); the rasteriser's own sink is
// ColourSpanSink, which the scan inlines.
class CoverageRows {
public:
    // Pixels x0..x1 (inclusive) of row y, each covered by `coverage` (1..kFullCoverage); a row's
    // spans come left to right and do not overlap.
    virtual void Span(int y, int x0, int x1, int coverage) = 0;

protected:
    ~CoverageRows() = default;
};

class CoverageScanner {
public:
    // Rows the outline within `bounds` can reach inside `box`: y0 > y1 when none.
    static void RowsOf(const OutlineBounds& bounds, const PixelBox& box, int& y0, int& y1);
    // Hands `sink.Span` the coverage of the pixels inside `box` that the closed outline `edges`
    // (lying within `bounds`) encloses, row by row from the top. Made for ColourSpanSink and
    // CoverageRows.
    template <class Sink>
    void Scan(const std::vector<OutlineEdge>& edges, const OutlineBounds& bounds, const PixelBox& box,
              Sink& sink);

private:
    struct Cell {
        int x, cover, area;
    };
    // One edge as the scan walks it: a copy of its place, so each step reads one record.
    struct EdgeScan {
        float xa, ya, xb, yb, dxdy;
        float xAtRow;      // where it crosses the top of the row being made
        float stepsPerX;   // the height steps it rises per column
        int yaSub, ybSub;  // its ends' heights in whole steps
        int winding;
    };
    struct Kept {
        int x0, x1, coverage;
    };
    static constexpr uint32_t kNoEdge = 0xFFFFFFFFu;

    // Writes the cells one piece of an edge crosses inside a row, from column place xa to xb,
    // `dy` steps high (signed by its winding); columns from xEnd on change nothing drawn.
    static Cell* AddPiece(Cell* out, float xa, float xb, int dy, float stepsPerX, int xEnd);

    std::vector<EdgeScan> scan_;
    std::vector<uint32_t> startsAt_, nextEdge_, active_;  // edges by the first row they cross
    std::vector<Cell> cells_;                             // one row's
    std::vector<Kept> kept_;                              // a row's spans, when the rows below have its cells
};

}  // namespace host::raster
