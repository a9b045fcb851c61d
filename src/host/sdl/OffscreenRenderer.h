#pragma once
// Draws into pixels in memory instead of a window: screenshots of headless runs, tests and
// benchmarks. Triangles go through the host's own sub-pixel rasterizer; text runs are rendered
// once by SDL_ttf at their pixel size and kept as coverage masks (TextMaskStore). Needs no display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/math/Rect.h"
#include "host/render/Picture.h"

struct SDL_Surface;

namespace host {

class DrawList;
class Scene;
class SdlFonts;
class SoftwareRasterizer;

class OffscreenRenderer final : public Picture {
public:
    OffscreenRenderer(int width, int height, const SdlFonts& fonts);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool IsReady() const override { return surface_ != nullptr; }
    // The pixels (ARGB, top row first), for a window that shows them.
    SDL_Surface* Surface() const { return surface_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void PaintAll(const DrawList& list) override { Draw(list); }
    void PaintDamage(const DrawList& list, const std::vector<Rect>& damage) override { Draw(list, damage); }

    // Repaints every pixel.
    void Draw(const DrawList& list, Color background = Color::Black());
    // Clears and repaints only the pixels the `damage` rectangles touch (world pixels, y up),
    // leaving them exactly as a full repaint would; pixels outside keep what they had.
    void Draw(const DrawList& list, const std::vector<Rect>& damage, Color background = Color::Black());
    // Builds the scene's draw list and draws it.
    void DrawScene(Scene& scene, Color background = Color::Black());
    bool SavePng(const std::string& path) const override;
    // The pixel at (x, y) in display pixels with the origin at the bottom left.
    Color PixelAt(int x, int y) const;
    // Text runs kept rendered between frames, and their coverage bytes (TextMaskStore bounds both).
    size_t CachedTextCount() const;
    size_t CachedTextBytes() const;

    // Draws the scene at the display's size and writes it as a PNG in one go.
    static bool Screenshot(Scene& scene, const std::string& path, const SdlFonts& fonts);

private:
    struct TextCache;
    void DrawCommands(const DrawList& list);
    void NextFrame();  // ages the kept text runs
    int width_, height_;
    const SdlFonts& fonts_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<TextCache> cache_;
    std::unique_ptr<SoftwareRasterizer> raster_;
};

}  // namespace host
