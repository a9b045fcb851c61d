#include "host/web/Canvas2d.h"

#include <emscripten.h>

#include <cmath>

#include "host/render/SoftwareRasterizer.h"

// ImageData wants bytes R, G, B, A; the pixels are swapped into that order before they go.
// clang-format off
EM_JS(void, tw_web_present_pixels, (uint32_t* pixels, int width, int height), {
    Module.twPage.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});
// clang-format on

namespace host {

void Canvas2d::Render(const DrawList& list, int width, int height) {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    SoftwareRasterizer raster(pixels_.data(), width, height, width);
    raster.Clear(Color::Black());
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawKind::Triangles) {
            raster.FillTriangles(list, cmd);
            continue;
        }
        const TextCommand& text = list.texts[cmd.text];
        int px = static_cast<int>(std::lround(text.pixelSize));
        if (px < 1) continue;
        float scale = text.pixelSize / static_cast<float>(px);
        for (const TextRun& run : text.runs) {
            const TextMask* m = masks_.Get(run.text, px, text.bold);
            if (m == nullptr) continue;
            raster.BlendMask(m->coverage.data(), m->width, m->height, m->width, run.position, scale,
                             text.rotation, run.color, cmd.clip);
        }
    }
    masks_.EndFrame();
    for (uint32_t& p : pixels_)
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) | 0xFF000000u;
    tw_web_present_pixels(pixels_.data(), width, height);
}

}  // namespace host
