// Text drawn by the SDL renderer keeps every stroke of small letters: glyphs are rasterised at
// the whole pixel size they are drawn at and copied one to one, never shrunk from a larger size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "host/render/DrawList.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlRenderer.h"

namespace {

struct SoftwareTarget {
    static constexpr int kWidth = 160, kHeight = 40;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The red channel of every pixel after drawing `text` at `pixelSize`, white on black.
    std::vector<uint8_t> Draw(const host::SdlFonts& fonts, const char* text, float pixelSize) {
        host::DrawList list;
        host::TextCommand command;
        command.pixelSize = pixelSize;
        command.lineHeight = pixelSize * 1.2f;
        command.runs.push_back({text, host::Color{1, 1, 1, 1}, {4, kHeight - 4.0f}, 0});
        list.AddText(command, std::nullopt, nullptr);
        host::SdlRenderer(renderer, fonts).Draw(list);
        std::vector<uint8_t> red;
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) red.push_back(pixels[y * surface->pitch + x * 4]);
        return red;
    }
};

TEST(SdlRendererText, SmallTextIsDrawnAtItsRasterSizeNotStretchedToAFraction) {
    host::SdlFonts fonts;
    if (!fonts.IsLoaded()) GTEST_SKIP() << "no fonts in " << fonts.FontDir();
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    // 9.6 and 10.4 both round to a 10 pixel face; drawn one to one they are the same pixels, where
    // a shrunk copy of the 10 pixel face would lose the thin stems of "d" and "e".
    const auto exact = target.Draw(fonts, "Level grid", 10);
    EXPECT_EQ(target.Draw(fonts, "Level grid", 9.6f), exact);
    EXPECT_EQ(target.Draw(fonts, "Level grid", 10.4f), exact);
    int lit = 0;
    for (uint8_t v : exact) lit += v > 128;
    EXPECT_GT(lit, 40) << "the text was drawn";
}

}  // namespace
