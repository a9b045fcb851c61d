#pragma once
// The fallback surface: the host's own rasteriser draws into pixels in memory, which a 2D canvas
// shows at the display's full device-pixel size. Only the frame's damage is repainted and handed
// over, box by box, so a drag redraws the cells under the finger and not the whole screen, nor
// the span between the finger and a counter at the top.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/render/DrawListPainter.h"
#include "host/render/SoftwareRasterizer.h"
#include "host/render/TextMaskStore.h"
#include "host/web/Surface.h"

namespace host {

class Canvas2d final : public Surface, private TextMaskSource {
public:
    explicit Canvas2d(const WebFonts& fonts) : masks_(fonts) {}
    const char* Name() const override { return "2d"; }
    EdgeStyle Edges() const override { return EdgeStyle::Coverage; }  // the rasteriser smooths outlines
    void Render(const DrawList& list, int width, int height, const std::vector<Rect>& damage) override;

private:
    MaskView Mask(const std::string& text, int px, bool bold) override;
    TextMaskStore* DrawnRuns() override { return &drawn_; }

    TextMaskCache masks_;
    TextMaskStore drawn_;                         // runs at a scale, resampled to the size they are drawn
    std::vector<uint32_t> pixels_;                // the canvas's bytes (R, G, B, A) between frames
    std::unique_ptr<SoftwareRasterizer> raster_;  // over pixels_, remade when the size changes
    std::vector<int> boxes_;                      // the frame's repainted boxes for the page
    int width_ = 0, height_ = 0;
};

}  // namespace host
