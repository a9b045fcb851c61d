#include "host/render/DrawListPainter.h"

#include <cmath>

#include "host/render/DrawList.h"
#include "host/render/SoftwareRasterizer.h"

namespace host {

void PaintDrawList(const DrawList& list, SoftwareRasterizer& raster, TextMaskSource& masks) {
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawKind::Triangles) {
            raster.FillTriangles(list, cmd);
            continue;
        }
        const TextCommand& text = list.texts[cmd.text];
        int px = static_cast<int>(std::lround(text.pixelSize));
        if (px < 1) continue;
        // Masks come at whole pixel sizes; the rest of the size is a scale.
        float scale = text.pixelSize / static_cast<float>(px);
        for (const TextRun& run : text.runs) {
            MaskView m = masks.Mask(run.text, px, text.bold);
            if (m.coverage == nullptr) continue;
            raster.BlendMask(m, run.position, scale, text.rotation, run.color, cmd.clip);
        }
    }
}

}  // namespace host
