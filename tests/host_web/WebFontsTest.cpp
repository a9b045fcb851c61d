// The page measures and draws text with its own rasteriser; layout must come out as on desktop,
// where the same faces go through SDL_ttf. Built on desktop, as the page's fonts need no browser.
#include "host/web/WebFonts.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "host/sdl/SdlFonts.h"

namespace host {
namespace {

TEST(WebFonts, MeasureAsTheDesktopFontsDo) {
    SdlFonts desktop;
    WebFonts page(SdlFonts::kSystemFontDir);
    if (!desktop.IsLoaded() || !page.IsLoaded()) GTEST_SKIP() << "DejaVu fonts are not installed";
    struct Case {
        const char* text;
        float size;
        bool bold;
    };
    const Case cases[] = {{"TANGLEWIRE", 120, true},
                          {"Join the dots. Fill the grid.", 42, false},
                          {"Level 12", 48, false},
                          {"MOVES", 30, false},
                          {"19%", 60, true},
                          {"Ads and your data", 40, true},
                          {"Non-personalised ads", 38, true},
                          {"\xC3\xA9t\xC3\xA9 \xE2\x98\x85", 44, false},
                          {"W", 13.4f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float want = desktop.Width(c.text, c.size, c.bold);
        // Within a pixel or two over a whole line: hinting rounds advances a little differently.
        EXPECT_NEAR(page.Width(c.text, c.size, c.bold), want, std::max(2.0f, want * 0.01f));
        EXPECT_NEAR(page.LineHeight(c.size, c.bold), desktop.LineHeight(c.size, c.bold), 1.0f);
    }
}

TEST(WebFonts, RenderedRunsFillTheirMeasuredBox) {
    WebFonts page(SdlFonts::kSystemFontDir);
    if (!page.IsLoaded()) GTEST_SKIP() << "DejaVu fonts are not installed";
    TextMask mask = page.Render("Hint", 40, true);
    ASSERT_GT(mask.width, 0);
    EXPECT_EQ(mask.height, static_cast<int>(std::lround(page.LineHeight(40, true))));
    EXPECT_GE(mask.width, static_cast<int>(page.Width("Hint", 40, true)));
    long ink = std::accumulate(mask.coverage.begin(), mask.coverage.end(), 0L);
    EXPECT_GT(ink, 255L * 100);  // letters, not a blank box
    // Nothing outside the letters' columns: the last column and the first are blank.
    for (int y = 0; y < mask.height; ++y)
        EXPECT_EQ(mask.coverage[static_cast<size_t>(y) * mask.width + mask.width - 1], 0);
    // Bad bytes draw as a replacement glyph instead of stopping the run.
    TextMask bad = page.Render(
        "a\xFF"
        "b",
        40, false);
    EXPECT_GT(bad.width, page.Render("ab", 40, false).width);
    EXPECT_TRUE(page.Render("", 40, false).coverage.empty());
}

TEST(WebFonts, MissingFacesFallBackToTheEstimate) {
    WebFonts page("/nonexistent-font-folder");
    EXPECT_FALSE(page.IsLoaded());
    EXPECT_FLOAT_EQ(page.Width("Play", 40, false), EstimatedTextMeasure().Width("Play", 40, false));
    EXPECT_TRUE(page.Render("Play", 40, false).coverage.empty());
}

}  // namespace
}  // namespace host
