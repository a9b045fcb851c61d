#pragma once
// Draws DrawList triangles and text coverage masks into 32-bit pixels in memory (0xAARRGGBB, top
// row first): the screenshot, test and software-window path. Colours blend source-over. Inside a
// command, triangles sharing an edge split its pixels exactly (no seam, nothing blended twice);
// the command's outline edges are anti-aliased by the pixel's coverage: a run of one colour by
// the exact share of each pixel its shape covers, triangles of blended colours by the distance
// to the edge. A run of one colour goes through three stages: its outline (RasterOutline.h),
// that outline's coverage row by row (RasterCoverage.h), and the spans that blend it
// (RasterSink.h, over RasterSpans.h); a command the list marks as one rounded rectangle or
// band skips the first two, its corners blended from kept masks (RasterRoundedRect.h). Keep one rasterizer
// per target: its working buffers are reused from frame to frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/math/Rect.h"
#include "host/render/DrawList.h"
#include "host/render/MaskView.h"
#include "host/render/RasterCoverage.h"
#include "host/render/RasterOutline.h"
#include "host/render/RasterRoundedRect.h"
#include "host/render/RasterSink.h"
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
    // As above for a mask trimmed inside its box: `topLeft` is the box's corner, and the pixels
    // come out as the whole box's mask would leave them. A scaled or turned mask is resampled to
    // its drawn size first (Resample), then blended as BlendDrawnMask does.
    void BlendMask(const MaskView& mask, Vec2 topLeft, float scale, float degrees, Color color,
                   const std::optional<Rect>& clip);

    // Text at the size it is drawn, so a run that stays put can keep it: how far into its pixel
    // a run's corner lies (resampled masks differ by it), the mask scaled and turned for a run at
    // `topLeft` (valid until the next call; nullopt when too large to resample, and empty when it
    // covers nothing), and such a mask blended for a run at `topLeft`.
    Vec2 MaskPhase(Vec2 topLeft) const;
    std::optional<MaskView> Resample(const MaskView& mask, Vec2 topLeft, float scale, float degrees);
    void BlendDrawnMask(const MaskView& drawn, Vec2 topLeft, Color color, const std::optional<Rect>& clip);

private:
    using Box = raster::PixelBox;
    using Occluder = raster::Occluder;

    Box ClipBox(const std::optional<Rect>& clip) const;
    Vec2 RowSpace(Vec2 topLeft) const;  // world (y up) to rows from the top, pinned
    // A mask at its drawn size with its top-left pixel at (`ox`, `oy`), rows from the top.
    void BlendAt(const uint8_t* coverage, int width, int height, int pitch, int ox, int oy, Color color,
                 const std::optional<Rect>& clip);
    void BlendTurnedDirectly(const MaskView& mask, Vec2 topLeft, float scale, float degrees, Color color,
                             const std::optional<Rect>& clip);
    Box Bounds(const Vertex* v, uint32_t count) const;
    static bool Overlaps(const Box& a, const Box& b);
    void Triangle(const raster::Corner* (&c)[3], const bool (&aa)[3], const Box& box, int64_t command);
    // Fills a run of triangles of one colour as the shape their edges enclose, with each pixel's
    // share of the shape as its coverage. False (nothing drawn) when those edges do not enclose
    // exactly what the triangles cover.
    bool FillOneColour(const uint32_t* idx, const raster::TriangleRun& run, const Box& box, int64_t command,
                       raster::OutlineBuilder::EdgeChoice choice);
    // Draws a command that holds one rounded rectangle or band, without scanning it; false when
    // it must be scanned.
    bool FillRoundedShape(const RoundedRectShape& shape, const Box& box, int64_t command);
    // Whether a later opaque command hides any of rows y0..y1, columns x0..x1 (inclusive).
    bool HiddenAnywhere(int y0, int y1, int x0, int x1, int64_t command) const;
    // Calls `span(x0, x1)` (inclusive) for the pieces of row `y` no later opaque command hides.
    template <class Span>
    void Unhidden(int y, int x0, int x1, int64_t command, Span&& span) const {
        raster::Unhidden(occluders_, y, x0, x1, command, span);
    }

    uint32_t* pixels_;
    int width_, height_, pitch_;
    Box limit_;
    const raster::SpanOps* spans_;

    const DrawList* prepared_ = nullptr;
    std::vector<Box> commandBounds_;
    std::vector<Occluder> occluders_;
    // The command being filled: its vertices worked out once, its runs, and the two stages
    // one-colour runs go through before their spans.
    std::vector<raster::Corner> corners_;
    std::vector<raster::TriangleRun> runs_;
    raster::OutlineBuilder outline_;
    raster::CoverageScanner scanner_;
    raster::RoundedRectFill rounded_;
    std::vector<uint8_t> resampled_;  // the last scaled or turned text mask
};

}  // namespace host
