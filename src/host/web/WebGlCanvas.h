#pragma once
// The page's surface where the browser has WebGL 2: the draw list's triangles go to the GPU as
// they are, with their clip rectangles as scissors, and text runs as quads on a glyph atlas, one
// texture that holds every run's coverage mask while it is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/web/Surface.h"

namespace host {

class WebGlCanvas final : public Surface {
public:
    // Nothing when the page cannot have a WebGL 2 context.
    static std::unique_ptr<WebGlCanvas> Open(const WebFonts& fonts);
    ~WebGlCanvas() override;
    const char* Name() const override { return "webgl"; }
    void Render(const DrawList& list, int width, int height, const std::vector<Rect>& damage) override;

private:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
    };
    explicit WebGlCanvas(const WebFonts& fonts, int context);
    bool Setup();
    // The run's place in the atlas, uploaded on first use; nothing when it cannot fit.
    const Slot* Place(uint64_t id, const TextMask& mask);
    void DrawText(const DrawList& list, const DrawCommand& cmd, int width, int height);
    void Scissor(const DrawCommand& cmd);

    int context_;
    TextMaskCache masks_;
    unsigned colourProgram_ = 0, textProgram_ = 0;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0, textBuffer_ = 0, atlas_ = 0, colourVao_ = 0, textVao_ = 0;
    int colourSize_ = -1, textSize_ = -1;
    std::map<uint64_t, Slot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::vector<float> vertices_, quads_;
    std::vector<uint32_t> indices_;
    std::vector<uint8_t> upload_;
};

}  // namespace host
