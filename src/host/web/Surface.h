#pragma once
// Where the page draws: WebGL where the browser has it, else a 2D canvas fed by the software
// rasteriser.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/ShapePainter.h"
#include "host/web/WebFonts.h"

namespace host {

class Surface {
public:
    virtual ~Surface() = default;

    // Draws the list onto a canvas of that many pixels. `damage` (world pixels, y up) says where
    // the picture changed since the last call; a surface may repaint only there.
    virtual void Render(const DrawList& list, int width, int height, const std::vector<Rect>& damage) = 0;
    // "webgl" or "2d".
    virtual const char* Name() const = 0;
    // How the scene's shapes should come: feathered unless the surface smooths outlines itself.
    virtual EdgeStyle Edges() const { return EdgeStyle::Feathered; }

    // WebGL on the page's canvas when it can be had, else the 2D canvas.
    static std::unique_ptr<Surface> Open(const WebFonts& fonts);
};

// Text runs rendered once per size and face, kept while they are drawn.
class TextMaskCache {
public:
    explicit TextMaskCache(const WebFonts& fonts) : fonts_(fonts) {}
    // The run's mask and a number unique to it while it is kept; nullptr when it has no pixels.
    const TextMask* Get(const std::string& text, int px, bool bold, uint64_t* id = nullptr);
    // Lets go of runs unused for a while; `dropped` hears each id that goes.
    void EndFrame(const std::function<void(uint64_t id)>& dropped = {});

private:
    struct Entry {
        TextMask mask;
        uint64_t id = 0;
        uint64_t lastUsed = 0;
    };
    const WebFonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0, nextId_ = 1;
};

}  // namespace host
