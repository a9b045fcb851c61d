#pragma once
// The one draw loop of every target that paints through SoftwareRasterizer: triangles as they
// come, text runs as coverage masks from the target's own font renderer.
#include <string>

#include "host/render/MaskView.h"

namespace host {

class DrawList;
class SoftwareRasterizer;
class TextMaskStore;

// Renders (or finds kept) text runs at a whole pixel size.
class TextMaskSource {
public:
    virtual ~TextMaskSource() = default;
    // Empty (no coverage) when the run has no pixels or cannot be rendered.
    virtual MaskView Mask(const std::string& text, int px, bool bold) = 0;
    // Where runs scaled or turned are kept at the size they are drawn; null resamples them anew
    // each time they are drawn.
    virtual TextMaskStore* DrawnRuns() { return nullptr; }
};

// Paints the list's commands in order into whatever the rasteriser is limited to.
void PaintDrawList(const DrawList& list, SoftwareRasterizer& raster, TextMaskSource& masks);

}  // namespace host
