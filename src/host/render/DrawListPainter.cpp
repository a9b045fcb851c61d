/*
 * Walks the draw list once, in order, so later commands land on top. Triangles go straight to the
 * rasteriser, while text is drawn run by run from masks, either directly or through a store of
 * resampled ones.
 */
#include "host/render/DrawListPainter.h"

#include <cmath>
#include <optional>

#include "host/render/DrawList.h"
#include "host/render/SoftwareRasterizer.h"
#include "host/render/TextMaskStore.h"

namespace host {

void PaintDrawList(const DrawList& list, SoftwareRasterizer& raster, TextMaskSource& masks) {
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawKind::Triangles) {
            raster.FillTriangles(list, cmd);
            continue;
        }
        const TextCommand& text = list.texts[cmd.text];
        int px = static_cast<int>(std::lround(text.pixelSize));
        // A size of 18.4 uses an 18 pixel mask and a scale of about 1.022. Sizes that round to
        // zero draw nothing.
        if (px < 1) continue;
        // Masks come at whole pixel sizes; the rest of the size is a scale.
        float scale = text.pixelSize / static_cast<float>(px);
        // Upright text at a whole size needs no resampling, so it skips the store.
        TextMaskStore* drawn = scale == 1 && text.rotation == 0 ? nullptr : masks.DrawnRuns();
        for (const TextRun& run : text.runs) {
            if (drawn == nullptr) {
                MaskView m = masks.Mask(run.text, px, text.bold);
                if (m.coverage != nullptr)
                    raster.BlendMask(m, run.position, scale, text.rotation, run.color, cmd.clip);
                continue;
            }
            // Resampled once, then blended as it is while the run stays put.
            const TextMaskStore::Placement placement{scale, text.rotation, raster.MaskPhase(run.position)};
            std::optional<MaskView> kept = drawn->Find(run.text, px, text.bold, &placement);
            if (!kept) {
                MaskView m = masks.Mask(run.text, px, text.bold);
                // An empty mask is not kept, so the source is asked again next time.
                if (m.coverage == nullptr) continue;
                std::optional<MaskView> r = raster.Resample(m, run.position, scale, text.rotation);
                if (!r) {  // too large to keep
                    raster.BlendMask(m, run.position, scale, text.rotation, run.color, cmd.clip);
                    continue;
                }
                kept = drawn->Keep(run.text, px, text.bold, r->coverage, r->width, r->height, r->pitch,
                                   &placement, r->left, r->top);
            }
            raster.BlendDrawnMask(*kept, run.position, run.color, cmd.clip);
        }
    }
}

}  // namespace host
