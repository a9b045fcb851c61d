#include "host/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "host/math/FlipY.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/DrawList.h"
#include "host/render/DrawListPainter.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SoftwareRasterizer.h"
#include "host/sdl/PngFile.h"
#include "host/sdl/SdlFonts.h"

namespace host {

namespace {
constexpr uint64_t kTextTtlFrames = 240;  // frames a run may go unused before it is let go
}

struct OffscreenRenderer::TextCache final : TextMaskSource {
    explicit TextCache(const SdlFonts& f) : fonts(f) {}
    const SdlFonts& fonts;
    struct Kept {
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Kept> masks;
    uint64_t frame = 0;
    std::string key;  // reused, so a hit costs no allocation

    MaskView Mask(const std::string& text, int px, bool bold) override {
        const Kept* m = Get(text, px, bold);
        if (m == nullptr) return {};
        return {m->coverage.data(), m->width, m->height, m->width};
    }
    const Kept* Get(const std::string& text, int px, bool bold) {
        key.clear();
        key += bold ? 'b' : 'r';
        key += std::to_string(px);
        key += ':';
        key += text;
        auto it = masks.find(key);
        if (it == masks.end()) {
            TTF_Font* font = fonts.Font(px, bold);
            if (font == nullptr) return nullptr;
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (rendered == nullptr) return nullptr;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (argb == nullptr) return nullptr;
            Kept m;
            m.width = argb->w;
            m.height = argb->h;
            m.coverage.resize(static_cast<size_t>(m.width) * m.height);
            for (int y = 0; y < m.height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < m.width; ++x)
                    m.coverage[static_cast<size_t>(y) * m.width + x] = static_cast<uint8_t>(row[x] >> 24);
            }
            SDL_FreeSurface(argb);
            it = masks.emplace(key, std::move(m)).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }
    void Sweep() {
        std::erase_if(masks, [this](const auto& kv) { return frame - kv.second.lastUsed > kTextTtlFrames; });
    }
};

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
    raster_ = std::make_unique<SoftwareRasterizer>(static_cast<uint32_t*>(surface_->pixels), width_, height_,
                                                   surface_->pitch / 4);
}

OffscreenRenderer::~OffscreenRenderer() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

size_t OffscreenRenderer::CachedTextCount() const {
    return cache_->masks.size();
}

void OffscreenRenderer::Draw(const DrawList& list, Color background) {
    if (surface_ == nullptr) return;
    raster_->LimitToWhole();
    raster_->Prepare(list);
    raster_->Clear(background);
    DrawCommands(list);
    NextFrame();
}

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
    if (++cache_->frame % 60 == 0) cache_->Sweep();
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

Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    int row = FlipRow(y, height_);
    uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                   row * surface_->pitch)[x];
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

bool OffscreenRenderer::Screenshot(Scene& scene, const std::string& path, const SdlFonts& fonts) {
    OffscreenRenderer target(Display::Width(), Display::Height(), fonts);
    if (!target.IsReady()) return false;
    target.DrawScene(scene);
    return target.SavePng(path);
}

}  // namespace host
