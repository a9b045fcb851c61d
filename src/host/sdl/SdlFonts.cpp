/*
 * Reads two font files into memory, opens them through SDL_ttf at the sizes asked for, and
 * measures text with them. Both measuring methods go through Font and its cache of open sizes, and
 * fall back to an estimate when it returns null. Open fonts keep reading from the face buffers, so
 * those must not change or go away before the fonts are closed.
 */
#include "host/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/platform/Files.h"
#include "host/platform/Log.h"

namespace host {

namespace {
constexpr int kMaxPixelSize = 1024;
// Zooming popups ask for a new size every frame; past this many open sizes the cache restarts.
constexpr size_t kMaxOpenSizes = 48;

// An unreadable file gives an empty vector, which the constructor takes as a missing face.
std::vector<char> ReadFace(const std::string& dir, const char* file) {
    auto bytes = Files::ReadAll(Files::Join(dir, file));
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}
}  // namespace

// A non-empty environment variable wins over the argument. If SDL_ttf fails to start, loaded_
// stays false and Font returns null from then on.
SdlFonts::SdlFonts(std::string fontDir) {
    if (const char* env = std::getenv("TANGLEWIRE_FONT_DIR"); env != nullptr && *env != '\0')
        dir_ = env;
    else
        dir_ = fontDir.empty() ? kSystemFontDir : std::move(fontDir);
    if (TTF_Init() != 0) {
        Log::Error(std::string("[SdlFonts] Font engine failed to start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    regular_ = ReadFace(dir_, kRegularFile);
    bold_ = ReadFace(dir_, kBoldFile);
    loaded_ = !regular_.empty() && !bold_.empty();
    if (!loaded_)
        Log::Warning("[SdlFonts] Fonts not found in " + dir_ +
                     "; text is measured by estimate and not drawn");
}

// Fonts must be closed before TTF_Quit, which runs only if TTF_Init succeeded.
SdlFonts::~SdlFonts() {
    for (auto& [key, font] : open_)
        if (font != nullptr) TTF_CloseFont(font);
    open_.clear();
    if (ttfStarted_) TTF_Quit();
}

// The returned pointer belongs to the cache and is valid only until a later call empties it, so
// don't keep it. A failed open is stored as null too, so it isn't retried or logged again until
// the cache restarts.
TTF_Font* SdlFonts::Font(int pixelSize, bool bold) const {
    if (!loaded_ || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    // Regular and bold at one size count as two entries.
    if (open_.size() >= kMaxOpenSizes) {
        for (auto& [k, f] : open_)
            if (f != nullptr) TTF_CloseFont(f);
        open_.clear();
    }
    const std::vector<char>& face = bold ? bold_ : regular_;
    // The stream reads the face in place without copying it; the 1 passed below makes SDL_ttf
    // close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(face.data(), static_cast<int>(face.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr)
        Log::Error(std::string("[SdlFonts] Could not open font: ") + TTF_GetError());
    else
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = font;
    return font;
}

// Measures at the nearest whole pixel size and scales back: size 12.4 opens 12 px, and a run 60
// wide there is returned as 62. Font returns null below 1 px, so the division never sees zero.
float SdlFonts::Width(std::string_view utf8, float size, bool bold) const {
    int px = static_cast<int>(std::lround(size));
    TTF_Font* font = Font(px, bold);
    if (font == nullptr || utf8.empty()) return estimate_.Width(utf8, size, bold);
    int w = 0, h = 0;
    // The view may lack a terminating zero, so it is copied into a string for SDL_ttf.
    if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return estimate_.Width(utf8, size, bold);
    return static_cast<float>(w) * size / static_cast<float>(px);
}

float SdlFonts::LineHeight(float size, bool bold) const {
    int px = static_cast<int>(std::lround(size));
    TTF_Font* font = Font(px, bold);
    if (font == nullptr) return estimate_.LineHeight(size, bold);
    return static_cast<float>(TTF_FontHeight(font)) * size / static_cast<float>(px);
}

}  // namespace host
