#include "host/web/Canvas2d.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/render/DrawListPainter.h"
#include "host/render/SoftwareRasterizer.h"

// ImageData wants bytes R, G, B, A; the pixels are in that order between frames. The page reads
// them where they are and puts only the repainted boxes (x, y, w, h each) on the canvas.
// clang-format off
EM_JS(void, tw_web_present_pixels, (uint32_t* pixels, int width, int height, const int* boxes, int count), {
    Module.twPage.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height,
                          HEAP32.subarray(boxes >> 2, (boxes >> 2) + count * 4));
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
    boxes_.clear();  // each repainted box, in rows from the top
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
        boxes_.insert(boxes_.end(), {ax0, ay0, ax1 - ax0, ay1 - ay0});
    };
    if (whole)
        repaint(std::nullopt);
    else
        for (const Rect& r : damage) repaint(r);
    masks_.EndFrame();
    drawn_.EndFrame();
    if (!boxes_.empty())
        tw_web_present_pixels(pixels_.data(), width, height, boxes_.data(),
                              static_cast<int>(boxes_.size() / 4));
}

}  // namespace host
