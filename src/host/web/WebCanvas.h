#pragma once
// Draws the draw list into the page's canvas: the host's own rasteriser into pixels in memory,
// handed to a 2D canvas at the display's full device-pixel size. Text runs are rendered once per
// size and kept as coverage masks. A frame whose draw list is the same as the last one's is not
// drawn again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render/DrawList.h"
#include "host/web/WebFonts.h"

namespace host {

class WebCanvas {
public:
    explicit WebCanvas(const WebFonts& fonts) : fonts_(fonts) {}

    // Draws the list at the display's size; false when nothing changed since the last frame.
    bool Draw(const DrawList& list, Color background = Color::Black());
    // Frames actually drawn so far.
    uint64_t DrawnFrames() const { return drawn_; }

private:
    struct CachedMask {
        TextMask mask;
        uint64_t lastUsed = 0;
    };
    const TextMask* Mask(const std::string& text, int px, bool bold);
    bool SameAsLast(const DrawList& list) const;
    void Remember(const DrawList& list);

    const WebFonts& fonts_;
    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    std::unordered_map<std::string, CachedMask> masks_;
    uint64_t frame_ = 0, drawn_ = 0;
    DrawList last_;
};

}  // namespace host
