/*
 * Walks a draw list once, in order, turning y-up coordinates into SDL's rows, which count from the
 * top. Neighbouring triangle commands with the same clip are gathered into one batch, while a text
 * command looks its runs up in the cache and rasterises the missing ones. Draw advances a frame
 * counter and stamps the textures it uses, which lets a periodic sweep drop the stale ones.
 * SavePng reads the renderer's current pixels, so it belongs after Draw and before a present.
 */
#include "host/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "host/math/FlipY.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/platform/Log.h"
#include "host/render/DrawList.h"
#include "host/sdl/PngFile.h"
#include "host/sdl/SdlFonts.h"

namespace host {

namespace {

// Clamps first, so the cast cannot overflow, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Textures unused for this many frames are let go.
constexpr uint64_t kTextTtlFrames = 240;

}  // namespace

// Owns its textures, which belong to the SDL renderer, so the cache has to go before that renderer
// is destroyed.
struct SdlRenderer::TextCache {
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // The value of `frame` when the texture was last drawn; it stays 0 for an entry whose
        // texture could not be made.
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> entries;
    uint64_t frame = 0;

    ~TextCache() { Drop(); }
    void Drop() {
        for (auto& [key, e] : entries)
            if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
        entries.clear();
    }
    // Runs on multiples of 60 frames, so a texture can outlive its limit a little: last used at
    // frame 100, it is 200 frames old at 300 and stays, then 260 at 360 and goes.
    void Sweep() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (frame - it->second.lastUsed > kTextTtlFrames) {
                if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Borrows both the renderer and the fonts, so they must outlive this object. A null renderer is
// accepted and makes Draw do nothing.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts), cache_(std::make_unique<TextCache>()) {
    SDL_RendererInfo info;
    software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Defaulted here because the header only declares TextCache, and unique_ptr needs the whole type
// to delete it.
SdlRenderer::~SdlRenderer() = default;

size_t SdlRenderer::CachedTextCount() const {
    return cache_->entries.size();
}

void SdlRenderer::Draw(const DrawList& list, Color background) {
    if (renderer_ == nullptr) return;
    ++cache_->frame;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float height = static_cast<float>(outH);

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    // Geometry without a texture takes the renderer's blend mode; without this, translucent
    // triangles would overwrite what lies below them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    auto applyClip = [&](const std::optional<Rect>& clip) {
        if (!clip) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        // Whole pixels that the clip touches, flipped to SDL's top-left origin.
        int x0 = static_cast<int>(std::floor(clip->xMin())), x1 = static_cast<int>(std::ceil(clip->xMax()));
        // The flip swaps the edges, so yMax gives the top row. With a height of 100, y from 10.5
        // to 20.2 becomes rows 79.8 to 89.5, widened to 79 to 90.
        int y0 = static_cast<int>(std::floor(FlipY(clip->yMax(), height))),
            y1 = static_cast<int>(std::ceil(FlipY(clip->yMin(), height)));
        SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
        SDL_RenderSetClipRect(renderer_, &r);
    };

    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    const size_t count = list.commands.size();
    // The step is left to the branches: a batch jumps past all the commands it took, a text
    // command moves on by one.
    for (size_t i = 0; i < count;) {
        const DrawCommand& cmd = list.commands[i];
        applyClip(cmd.clip);
        if (cmd.kind == DrawKind::Triangles) {
            // Consecutive triangle commands under the same clip go out in one call.
            verts.clear();
            idx.clear();
            size_t j = i;
            for (; j < count; ++j) {
                const DrawCommand& c = list.commands[j];
                if (c.kind != DrawKind::Triangles || c.clip != cmd.clip) break;
                // Indices count from their own command's first vertex. After a command with 4
                // vertices, index 2 of the next one becomes 6 in the shared array.
                int base = static_cast<int>(verts.size());
                for (uint32_t v = 0; v < c.vertexCount; ++v) {
                    const Vertex& src = list.vertices[c.firstVertex + v];
                    SDL_Color color = ToSdl(src.color);
                    // SDL's software renderer turns pairs of same-coloured triangles that make an
                    // axis-aligned rectangle into rectangle fills, which round differently and
                    // leave one-pixel gaps between neighbours. A colour step too small to see on
                    // every other vertex keeps every triangle a triangle.
                    if (software_ && (v & 1) != 0) color.b = color.b < 255 ? color.b + 1 : 254;
                    const Vec2 at = FlipY(src.position, height);
                    verts.push_back({{at.x, at.y}, color, {0, 0}});
                }
                for (uint32_t k = 0; k < c.indexCount; ++k)
                    idx.push_back(base + static_cast<int>(list.indices[c.firstIndex + k]));
            }
            if (!idx.empty())
                SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()),
                                   idx.data(), static_cast<int>(idx.size()));
            // The first command matches its own clip, so j is past i and the loop moves on.
            i = j;
            continue;
        }
        const TextCommand& text = list.texts[cmd.text];
        int px = static_cast<int>(std::lround(text.pixelSize));
        TTF_Font* font = fonts_.Font(px, text.bold);
        if (font != nullptr) {
            // Glyphs are rasterised at the whole pixel size they are drawn at and copied one to
            // one: stretching a texture by the fraction left over drops the thin stems of small
            // letters ("e", "d") with the renderer's nearest sampling.
            for (const TextRun& run : text.runs) {
                // Weight, size and text make the key, such as "b14:Play". The colon keeps size 1
                // with text "42" apart from size 14 with text "2". Colour is left out, since one
                // texture serves all colours.
                std::string key;
                key.reserve(run.text.size() + 8);
                key += text.bold ? 'b' : 'r';
                key += std::to_string(px);
                key += ':';
                key += run.text;
                // This adds an empty entry for a new key. If rasterising fails, the entry stays
                // without a texture and the next draw of the run tries again.
                auto& e = cache_->entries[key];
                if (e.texture == nullptr) {
                    // Drawn in white, because the colour modulation below multiplies: white times
                    // the run's colour is that colour.
                    SDL_Surface* s =
                        TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
                    if (s == nullptr) continue;
                    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                    // The size is kept in the entry because the surface is freed here and later
                    // frames have only the texture.
                    e.width = s->w;
                    e.height = s->h;
                    SDL_FreeSurface(s);
                    if (e.texture == nullptr) continue;
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                }
                e.lastUsed = cache_->frame;
                SDL_Color c = ToSdl(run.color);
                SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(e.texture, c.a);
                const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
                float x = run.position.x, y = FlipY(run.position.y, height);
                if (text.rotation == 0) {
                    // Whole-pixel placement keeps unscaled glyphs crisp.
                    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width,
                                 e.height};
                    SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
                } else {
                    SDL_FRect dst{x, y, w, h};
                    SDL_FPoint pivot{0, 0};
                    // SDL turns clockwise for positive angles, hence the minus sign. The pivot is
                    // relative to dst, so the text turns about its top-left corner, the run's
                    // position.
                    SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -text.rotation, &pivot,
                                      SDL_FLIP_NONE);
                }
            }
        }
        ++i;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (cache_->frame % 60 == 0) cache_->Sweep();
}

bool SdlRenderer::SavePng(const std::string& path) const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("[Screenshot] Nothing to capture for " + path);
        return false;
    }
    // On a little-endian machine this format lies in memory as R, G, B, A, which puts alpha at
    // byte 3 of each pixel.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool ok = shot != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                                      shot->pixels, shot->pitch) == 0;
    // Copied at once, before later SDL calls can replace the message.
    std::string error = SDL_GetError();
    if (ok) {
        // The scene paints every pixel; a screenshot is opaque whatever the backbuffer's alpha.
        auto* px = static_cast<Uint8*>(shot->pixels);
        // Rows are pitch bytes apart, which need not equal w * 4.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
        ok = WritePngFile(shot, path, error);
    }
    if (!ok)
        Log::Error("[Screenshot] Could not write " + path + ": " + error);
    else
        Log::Info("[Screenshot] Wrote " + path);
    // Reached on success and failure alike; the surface is null only when it could not be created.
    if (shot != nullptr) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace host
