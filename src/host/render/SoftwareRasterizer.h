#pragma once
// Draws DrawList triangles and text coverage masks into 32-bit pixels in memory (0xAARRGGBB, top
// row first) with sub-pixel precision: the screenshot and test path. Colours blend source-over.
#include <cstdint>
#include <optional>

#include "host/math/Rect.h"
#include "host/render/DrawList.h"

namespace host {

class SoftwareRasterizer {
public:
    // `pixels` holds `height` rows of `pitch` pixels each; it must outlive the rasterizer.
    SoftwareRasterizer(uint32_t* pixels, int width, int height, int pitch);

    // Confines every later Clear and fill to the pixels that `damage` touches (world pixels,
    // y up); pixels inside come out exactly as an unconfined repaint would leave them.
    void LimitTo(const Rect& damage);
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
    Box ClipBox(const std::optional<Rect>& clip) const;
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Box& box);

    uint32_t* pixels_;
    int width_, height_, pitch_;
    Box limit_;
};

}  // namespace host
