#include "host/web/Canvas2d.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/render/DrawListPainter.h"
#include "host/render/SoftwareRasterizer.h"

// ImageData wants bytes R, G, B, A; the pixels are in that order between frames. Only the rows
// and columns of the changed box go to the canvas.
// clang-format off
EM_JS(void, tw_web_present_pixels, (uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    Module.twPage.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, x, y, w, h);
});
// clang-format on

namespace host {

namespace {
// The rasteriser paints 0xAARRGGBB words; little-endian bytes of 0xAABBGGRR are R, G, B, A.
void ToCanvasOrder(uint32_t* row, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p = row[i];
        row[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) | 0xFF000000u;
    }
}
}  // namespace

MaskView Canvas2d::Mask(const std::string& text, int px, bool bold) {
    const TextMask* m = masks_.Get(text, px, bold);
    if (m == nullptr) return {};
    return {m->coverage.data(), m->width, m->height, m->width};
}

void Canvas2d::Render(const DrawList& list, int width, int height, const std::vector<Rect>& damage) {
    bool whole = width != width_ || height != height_ || damage.empty();
    if (whole) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        raster_ = std::make_unique<SoftwareRasterizer>(pixels_.data(), width, height, width);
    }
    SoftwareRasterizer& raster = *raster_;
    raster.LimitToWhole();
    raster.Prepare(list);
    // The box round every repainted pixel, in rows from the top.
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    auto repaint = [&](const std::optional<Rect>& area) {
        raster.LimitToWhole();
        int ax0 = 0, ay0 = 0, ax1 = width, ay1 = height;
        if (area) {
            raster.LimitTo(*area);
            // Whole pixels the area touches; the rasteriser keeps to the same ones.
            ax0 = std::clamp(static_cast<int>(std::floor(area->xMin())), 0, width);
            ax1 = std::clamp(static_cast<int>(std::ceil(area->xMax())), 0, width);
            ay0 = std::clamp(static_cast<int>(std::floor(static_cast<float>(height) - area->yMax())), 0,
                             height);
            ay1 =
                std::clamp(static_cast<int>(std::ceil(static_cast<float>(height) - area->yMin())), 0, height);
        }
        if (ax0 >= ax1 || ay0 >= ay1) return;
        raster.Clear(Color::Black());
        PaintDrawList(list, raster, *this);
        for (int y = ay0; y < ay1; ++y)
            ToCanvasOrder(pixels_.data() + static_cast<size_t>(y) * width + ax0, ax1 - ax0);
        x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
    };
    if (whole)
        repaint(std::nullopt);
    else
        for (const Rect& r : damage) repaint(r);
    masks_.EndFrame();
    drawn_.EndFrame();
    if (x0 < x1 && y0 < y1) tw_web_present_pixels(pixels_.data(), width, height, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace host
