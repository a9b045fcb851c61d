#pragma once
// The fallback surface: the host's own rasteriser draws into pixels in memory, which a 2D canvas
// shows at the display's full device-pixel size. Only the frame's damage is repainted and handed
// over, so a drag redraws the cells under the finger and not the whole screen.
#include <cstdint>
#include <vector>

#include "host/web/Surface.h"

namespace host {

class SoftwareRasterizer;

class Canvas2d final : public Surface {
public:
    explicit Canvas2d(const WebFonts& fonts) : masks_(fonts) {}
    const char* Name() const override { return "2d"; }
    void Render(const DrawList& list, int width, int height, const std::vector<Rect>& damage) override;

private:
    void Paint(const DrawList& list, SoftwareRasterizer& raster);

    TextMaskCache masks_;
    std::vector<uint32_t> pixels_;  // the canvas's bytes (R, G, B, A) between frames
    int width_ = 0, height_ = 0;
};

}  // namespace host
