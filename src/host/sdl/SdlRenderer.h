#pragma once
// Draws a DrawList with an SDL renderer (a window's or a software one): all triangles through
// SDL_RenderGeometry, text as textures rendered by SDL_ttf at the output's pixel size and kept
// in a cache between frames.
#include <cstdint>
#include <memory>
#include <string>

#include "host/math/Vec.h"

struct SDL_Renderer;

namespace host {

class DrawList;
class SdlFonts;

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const SdlFonts& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to `background`, then draws the list in order. Does not present.
    void Draw(const DrawList& list, Color background = Color::Black());
    // Reads back what was drawn last and writes it as a PNG; logs and returns false on failure.
    bool SavePng(const std::string& path) const;

    // Text textures currently cached (for tests of the cache).
    size_t CachedTextCount() const;

private:
    struct TextCache;
    SDL_Renderer* renderer_;
    const SdlFonts& fonts_;
    std::unique_ptr<TextCache> cache_;
    bool software_ = false;
};

}  // namespace host
