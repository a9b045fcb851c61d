/*
 * Measures and rasterises single lines of text from two font files held in memory. Width and
 * Render walk the text the same way, one code point at a time with advances rounded to whole
 * pixels, so a mask is as wide as the layout expected. Both faces must open before either is used;
 * until then measuring falls back to the estimate and Render returns an empty mask.
 */
#include "host/web/WebFonts.h"

#include <algorithm>
#include <cmath>

#include "host/platform/Files.h"
#include "host/platform/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace host {

namespace {

// The next code point of UTF-8 text; a bad byte reads as U+FFFD and is skipped alone.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow: 110 means one, 1110 two,
    // 11110 three. A stray continuation byte fits none of these and yields -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // Also catches a sequence cut off by the end of the text, before any byte past it is read.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits, five, four or three of them. For C3 A9 that is 3, and
    // the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

struct WebFonts::Face {
    // Must live as long as info, which points into these bytes instead of copying them.
    std::string bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    bool Open(const std::string& path) {
        auto data = Files::ReadAll(path);
        if (!data) return false;
        bytes = std::move(*data);
        // Taken after the move, so that it points at the member's own storage.
        const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
        if (stbtt_InitFont(&info, raw, stbtt_GetFontOffsetForIndex(raw, 0)) == 0) return false;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        return true;
    }
    float Scale(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&info, pixels); }
    // Whole pixels from a line's top to the next one's, rounded as the desktop's font engine does.
    int Height(int px) const {
        // The descent is negative, so subtracting it adds the part below the baseline. Scaled
        // values of 14.8 and -3.8 give 15 - (-3) = 18. The line gap is left out.
        float s = Scale(static_cast<float>(px));
        return static_cast<int>(std::ceil(static_cast<float>(ascent) * s) -
                                std::ceil(static_cast<float>(descent) * s));
    }
};

WebFonts::WebFonts(const std::string& fontDir)
    : regular_(std::make_unique<Face>()), bold_(std::make_unique<Face>()) {
    loaded_ =
        regular_->Open(Files::Join(fontDir, kRegularFile)) && bold_->Open(Files::Join(fontDir, kBoldFile));
    if (!loaded_)
        Log::Warning("[WebFonts] Fonts not found in " + fontDir +
                     "; text is measured by estimate and not drawn");
}

WebFonts::~WebFonts() = default;

const WebFonts::Face* WebFonts::FaceFor(bool bold) const {
    // Null unless both faces opened, so regular text is also estimated when just the bold file is
    // missing.
    return loaded_ ? (bold ? bold_ : regular_).get() : nullptr;
}

float WebFonts::Width(std::string_view utf8, float size, bool bold) const {
    const Face* face = FaceFor(bold);
    int px = static_cast<int>(std::lround(size));
    if (face == nullptr || utf8.empty() || px < 1) return estimate_.Width(utf8, size, bold);
    float scale = face->Scale(static_cast<float>(px));
    float x = 0;
    for (size_t i = 0; i < utf8.size();) {
        int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(NextCodePoint(utf8, i)));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
        // Whole-pixel advances and no kerning, as the desktop's font engine lays a line out.
        x += std::round(static_cast<float>(advance) * scale);
    }
    // The sum was taken at the rounded size and is stretched back to the one asked for: at size
    // 14.4, 100 pixels measured at 14 become about 102.9.
    return x * size / static_cast<float>(px);
}

float WebFonts::LineHeight(float size, bool bold) const {
    const Face* face = FaceFor(bold);
    int px = static_cast<int>(std::lround(size));
    if (face == nullptr || px < 1) return estimate_.LineHeight(size, bold);
    return static_cast<float>(face->Height(px)) * size / static_cast<float>(px);
}

TextMask WebFonts::Render(std::string_view utf8, int pixelSize, bool bold) const {
    TextMask mask;
    const Face* face = FaceFor(bold);
    if (face == nullptr || pixelSize < 1 || utf8.empty()) return mask;
    float scale = face->Scale(static_cast<float>(pixelSize));
    // Two spare columns leave room for a last glyph whose outline reaches past its advance.
    mask.width =
        std::max(1, static_cast<int>(std::ceil(Width(utf8, static_cast<float>(pixelSize), bold))) + 2);
    mask.height = face->Height(pixelSize);
    mask.coverage.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);
    int baseline = static_cast<int>(std::ceil(static_cast<float>(face->ascent) * scale));
    float x = 0;
    std::vector<uint8_t> glyphPixels;
    for (size_t i = 0; i < utf8.size();) {
        int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(NextCodePoint(utf8, i)));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Each advance is rounded, so x stays whole and this comes out as 0.
        float shift = x - std::floor(x);
        stbtt_GetGlyphBitmapBoxSubpixel(&face->info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            glyphPixels.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
            stbtt_MakeGlyphBitmapSubpixel(&face->info, glyphPixels.data(), gw, gh, gw, scale, scale, shift, 0,
                                          glyph);
            int left = static_cast<int>(std::floor(x)) + x0;
            // y0 counts down from the baseline and is negative above it: with the baseline at 15
            // and y0 at -11, the glyph starts in row 4.
            int top = baseline + y0;
            for (int row = 0; row < gh; ++row) {
                int ty = top + row;
                // Glyph boxes may reach outside the line, through tall accents or a negative left
                // bearing; those pixels are cut off instead of being written out of bounds.
                if (ty < 0 || ty >= mask.height) continue;
                for (int col = 0; col < gw; ++col) {
                    int tx = left + col;
                    if (tx < 0 || tx >= mask.width) continue;
                    uint8_t& dst = mask.coverage[static_cast<size_t>(ty) * static_cast<size_t>(mask.width) +
                                                 static_cast<size_t>(tx)];
                    // Where neighbouring glyphs overlap the stronger coverage wins, so a later
                    // glyph's blank pixels do not erase an earlier one.
                    dst = std::max(dst, glyphPixels[static_cast<size_t>(row) * static_cast<size_t>(gw) +
                                                    static_cast<size_t>(col)]);
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
        x += std::round(static_cast<float>(advance) * scale);
    }
    return mask;
}

}  // namespace host
