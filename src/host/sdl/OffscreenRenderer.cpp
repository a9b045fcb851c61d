/*
 * Paints draw lists into a 32-bit surface in main memory, pairing a software rasterizer for shapes
 * with a cache of text masks rendered by SDL_ttf. Both Draw overloads keep one order: lift the
 * clip, prepare the list, clear, paint, then age the text cache once. Saving and pixel reads take
 * their data from that same surface. When the surface can't be created there is no rasterizer
 * either, so drawing and reading test surface_ first.
 */
#include "host/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/math/FlipY.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/DrawList.h"
#include "host/render/DrawListPainter.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SoftwareRasterizer.h"
#include "host/render/TextMaskStore.h"
#include "host/sdl/PngFile.h"
#include "host/sdl/SdlFonts.h"

namespace host {

// Renders runs with SDL_ttf the first time they are drawn; the store keeps them after that.
struct OffscreenRenderer::TextCache final : TextMaskSource {
    // Holds the fonts by reference, so they must outlive the renderer that owns this cache.
    explicit TextCache(const SdlFonts& f) : fonts(f) {}
    const SdlFonts& fonts;
    TextMaskStore store;
    std::vector<uint8_t> rendered;  // a run's whole coverage on its way into the store

    TextMaskStore* DrawnRuns() override { return &store; }

    // Returns the kept mask if there is one, otherwise renders the run and stores it. A missing
    // font or a failed SDL call gives an empty view and stores nothing, so the next request for
    // the same run tries again.
    MaskView Mask(const std::string& text, int px, bool bold) override {
        if (std::optional<MaskView> kept = store.Find(text, px, bold)) return *kept;
        TTF_Font* font = fonts.Font(px, bold);
        if (font == nullptr) return {};
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) return {};
        // Converting to a known format puts alpha in the top eight bits, which the shift in the
        // copy loop depends on.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb == nullptr) return {};
        const int w = argb->w, h = argb->h;
        // Rows are packed without padding, which is why Keep gets w as both the width and the
        // stride.
        rendered.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes and may be larger than w * 4, so the row is found through a
            // byte pointer.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                y * argb->pitch);
            // The text was rendered in white, so its shape is only in alpha: a pixel 0x80FFFFFF
            // gives a coverage of 128.
            for (int x = 0; x < w; ++x)
                rendered[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_FreeSurface(argb);
        return store.Keep(text, px, bold, rendered.data(), w, h, w);
    }
};

// Sizes below 1 are raised to 1, so a zero width or height still asks for a valid surface.
OffscreenRenderer::OffscreenRenderer(int width, int height, const SdlFonts& fonts)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      fonts_(fonts),
      cache_(std::make_unique<TextCache>(fonts)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        Log::Error(std::string("[OffscreenRenderer] Could not create a surface: ") + SDL_GetError());
        return;
    }
    // The rasterizer writes straight into the surface's pixels and takes its stride in pixels: a
    // pitch of 400 bytes is 100 pixels.
    raster_ = std::make_unique<SoftwareRasterizer>(static_cast<uint32_t*>(surface_->pixels), width_, height_,
                                                   surface_->pitch / 4);
}

OffscreenRenderer::~OffscreenRenderer() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

size_t OffscreenRenderer::CachedTextCount() const {
    return cache_->store.Count();
}

size_t OffscreenRenderer::CachedTextBytes() const {
    return cache_->store.Bytes();
}

// A damage draw leaves the rasterizer limited to its last rectangle, so the limit is lifted before
// anything is cleared.
void OffscreenRenderer::Draw(const DrawList& list, Color background) {
    if (surface_ == nullptr) return;
    raster_->LimitToWhole();
    raster_->Prepare(list);
    raster_->Clear(background);
    DrawCommands(list);
    NextFrame();
}

// The list is prepared once and then replayed in full for each rectangle. Where rectangles
// overlap, the later pass clears the pixels first, so translucent shapes aren't blended twice. The
// cache ages once per call, not once per rectangle, and empty damage doesn't age it.
void OffscreenRenderer::Draw(const DrawList& list, const std::vector<Rect>& damage, Color background) {
    if (surface_ == nullptr || damage.empty()) return;
    raster_->LimitToWhole();
    raster_->Prepare(list);
    for (const Rect& r : damage) {
        raster_->LimitTo(r);
        raster_->Clear(background);
        DrawCommands(list);
    }
    NextFrame();
}

void OffscreenRenderer::DrawCommands(const DrawList& list) {
    PaintDrawList(list, *raster_, *cache_);
}

void OffscreenRenderer::NextFrame() {
    cache_->store.EndFrame();
}

void OffscreenRenderer::DrawScene(Scene& scene, Color background) {
    DrawList list;
    SceneDrawer drawer;
    drawer.SetEdgeStyle(EdgeStyle::Coverage);
    drawer.Build(scene, list);
    Draw(list, background);
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    if (surface_ == nullptr) {
        Log::Error("[Screenshot] Nothing to capture for " + path);
        return false;
    }
    // The scene paints every pixel; the picture is saved opaque whatever alpha was left behind.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    // Read at once, so that a failed conversion is reported with its own message; WritePngFile
    // replaces it when the writing fails.
    std::string error = SDL_GetError();
    bool ok = shot != nullptr && WritePngFile(shot, path, error);
    if (shot != nullptr) SDL_FreeSurface(shot);
    if (!ok) {
        Log::Error("[Screenshot] Could not write " + path + ": " + error);
        return false;
    }
    Log::Info("[Screenshot] Wrote " + path);
    return true;
}

// Coordinates outside the picture, or a missing surface, give Color::Clear(). Since y counts up
// from the bottom while the surface stores its top row first, y = 0 in a picture 100 high reads
// row 99.
Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    int row = FlipRow(y, height_);
    uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                   row * surface_->pitch)[x];
    // Unpacks ARGB into fractions: 0xFF804000 becomes red 0.502, green 0.251, blue 0 and alpha 1.
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

// Uses a temporary renderer with its own text cache, so each call renders its text afresh and
// leaves other renderers' caches alone.
bool OffscreenRenderer::Screenshot(Scene& scene, const std::string& path, const SdlFonts& fonts) {
    OffscreenRenderer target(Display::Width(), Display::Height(), fonts);
    if (!target.IsReady()) return false;
    target.DrawScene(scene);
    return target.SavePng(path);
}

}  // namespace host
