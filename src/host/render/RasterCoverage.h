#pragma once
// The rasteriser's second stage: the exact share of each pixel that a closed outline encloses.
// Each outline edge is cut into pieces, one per row it crosses, and each piece into cells, one
// per pixel it crosses: what it adds to the pixels right of it (cover) and to its own (area).
// A row's cells are added into one slot a column, and its coverage is their running sum over the
// columns its pieces touched, from the left (no sort), handed to a sink as spans of pixels covered
// alike and runs of edge pixels side by side. Places are counted in whole 1/256 steps of a pixel,
// so the pieces of an outline add up exactly: a row inside covers its pixels wholly, whatever the
// cells' order.
// Rows crossed only by the same upright edges have the same spans, which are handed on again
// without being worked out. One scanner serves shape after shape: its buffers are reused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/render/RasterMath.h"
#include "host/render/RasterOutline.h"
#include "host/render/RasterSink.h"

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
    // The columns a piece of an edge adds to, first to last.
    struct Columns {
        int first, last;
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

    // Adds what one piece of an edge gives the columns it crosses inside a row, from column place
    // xa to xb, `dy` steps high (signed by its winding), to cover_ and area_; columns from xEnd on
    // change nothing drawn. Returns the columns it added to (none when first > last).
    Columns AddPiece(float xa, float xb, int dy, float stepsPerX, int xEnd);

    std::vector<EdgeScan> scan_;
    std::vector<uint32_t> startsAt_, nextEdge_, active_;  // edges by the first row they cross
    std::vector<int> cover_,
        area_;                     // one row's, by column: what its cells add right of them and to their own
    std::vector<Columns> pieces_;  // the row's pieces of edges
    std::vector<Kept> kept_;       // a row's spans, when the rows below have its cells
    int run_[kMaxRun];             // a run of edge pixels' coverage
};

}  // namespace host::raster
