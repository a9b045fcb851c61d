#pragma once
// The fallback surface: the host's own rasteriser draws into pixels in memory, which a 2D canvas
// shows at the display's full device-pixel size.
#include <cstdint>
#include <vector>

#include "host/web/Surface.h"

namespace host {

class Canvas2d final : public Surface {
public:
    explicit Canvas2d(const WebFonts& fonts) : masks_(fonts) {}
    const char* Name() const override { return "2d"; }
    void Render(const DrawList& list, int width, int height) override;

private:
    TextMaskCache masks_;
    std::vector<uint32_t> pixels_;
};

}  // namespace host
