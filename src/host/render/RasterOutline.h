#pragma once
// The rasteriser's first stage: which edges of a command's triangles are its outline. An edge is
// on the outline when no other triangle of the command has it, matched by place (duplicated
// vertices share). A run of one colour becomes the list of its outline edges, each turned the
// way its triangle turns, for the coverage scanner; a triangle of blended colours asks edge by
// edge which of its sides to smooth. One builder serves command after command: its tables are
// reused, never cleared.
#include <cstdint>
#include <vector>

#include "host/math/Vec.h"
#include "host/render/DrawList.h"

namespace host::raster {

// A command's vertex, worked out once for all its triangles.
struct Corner {
    float x, y;    // row space: x right, y down
    uint32_t rgb;  // its colour as 8-bit channels and opacity as 0..256
    uint32_t a256;
    const Color* color;
};

// A stretch of a command's triangles (indices from, to) drawn together: one colour, or a single
// triangle of blended colours.
struct TriangleRun {
    uint32_t from, to;
    bool oneColour;
};

// One outline edge in row space, top end first.
struct OutlineEdge {
    float xa, ya, xb, yb;  // ya < yb
    float dxdy;            // its slope, columns per row
    int winding;           // +1 or -1: which way it crosses a row, in its triangle's turn
};

// Where an outline lies, row space.
struct OutlineBounds {
    float top, bottom, left, right;
};

class OutlineBuilder {
public:
    // Which edges of a run count: those the outline pass found, or (runs that share no place
    // with another, without that pass) every edge not seen to cancel out.
    enum class EdgeChoice { Outline, Uncancelled };

    // First for every command: marks the vertices whose triangles close all round them.
    void Start(const uint32_t* idx, uint32_t indexCount, uint32_t vertexCount);
    // Whether the command's runs share no vertex, nor any place: then none shares an edge with
    // another, and each run's inner edges cancel out without the outline pass.
    bool RunsApart(const Vertex* v, const uint32_t* idx, uint32_t vertexCount,
                   const std::vector<TriangleRun>& runs);
    // The outline pass over the whole command, after Start.
    void FindOutline(const Vertex* v, const uint32_t* idx, uint32_t indexCount, uint32_t vertexCount);
    // After FindOutline: whether any edge may be on the outline at all (soft-edged meshes end
    // in clear vertices all round, and have none).
    bool AnyOutlineCandidate() const { return anyCandidate_; }
    // After FindOutline: whether the triangle edge starting at this index is on the outline.
    bool IsOutline(uint32_t edge) const {
        const uint32_t slot = edgeSlot_[edge];
        return slot != kNoSlot && table_[slot].uses == 1;
    }
    // Makes Edges() and Bounds() the outline of one run of one colour. False when the chosen
    // edges do not enclose exactly what its triangles cover (edges it shares with another run,
    // or folds): then it must be drawn triangle by triangle.
    bool RunOutline(const Corner* corners, const uint32_t* idx, uint32_t from, uint32_t to,
                    EdgeChoice choice);
    const std::vector<OutlineEdge>& Edges() const { return edges_; }
    const OutlineBounds& Bounds() const { return bounds_; }

private:
    struct Slot {
        uint64_t from = 0, to = 0;  // the end points' coordinate bits, in a fixed order
        uint32_t uses = 0;
        uint32_t stamp = 0;  // the table's use it belongs to; any other is an empty slot
    };
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    // Opens the place table for up to `entries` keys.
    void StartTable(size_t entries);
    uint32_t SlotOf(Vec2 a, Vec2 b);

    std::vector<uint32_t> vertexTurn_;  // zero where a vertex is surrounded by its triangles
    std::vector<uint32_t> vertexRun_;   // the run a vertex belongs to
    std::vector<Slot> table_;
    size_t slots_ = 0;  // the part of table_ in use
    uint32_t stamp_ = 0;
    std::vector<uint32_t> edgeSlot_;  // per index of the command: its edge's slot, or kNoSlot
    bool anyCandidate_ = false;
    std::vector<double> triangleArea_;  // a run's, twice over and signed by its turn
    std::vector<uint64_t> turned_;      // a run's triangle edges as vertex pairs, in their turn
    std::vector<OutlineEdge> edges_;
    OutlineBounds bounds_{};
};

}  // namespace host::raster
