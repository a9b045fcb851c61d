#pragma once
// Lays a text out in a box: colour spans, word wrap, line spacing and the nine alignments.
// Everything is in pixels with y growing DOWN from the box's top-left corner, the way lines
// are read; the scene drawer maps the result into world space.
#include <string_view>
#include <vector>

#include "host/math/Vec.h"
#include "host/render/DrawnFields.h"
#include "host/render/TextMeasure.h"
#include "host/ui/Text.h"

namespace host {

// The smallest size a text shrinks to when it does not fit (points: 1/160 inch).
inline constexpr float kTextFloorPoints = 12;

struct TextStyle {
    float pixelSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    float minPixelSize = 0;  // above 0: shrink to fit on one line instead of wrapping
    // Above 0, for every other text: the smallest size it may shrink to where it does not fit its
    // box, a label (a box under three lines high) onto one line, a paragraph until its lines fit.
    float floorPixelSize = 0;
    // Above 1: laid out up to this many times bigger where that still fits (larger text).
    float grow = 1;

    // A text element's style where one local unit is `scale` pixels.
    static TextStyle For(const Text& text, float scale);
    static TextStyle For(const TextFields& text, float scale);
};

struct LaidOutRun {
    std::string text;
    Color color;
    Vec2 offset;  // top-left of the run from the box's top-left, y down
    float width = 0;
};

struct TextLayout {
    std::vector<LaidOutRun> runs;
    int lineCount = 0;
    float pixelSize = 0;   // the size laid out at: the style's, or smaller when it shrank to fit
    float lineHeight = 0;  // line advance including the spacing
    Vec2 size;             // width of the widest line, height of the block

    static TextLayout Build(std::string_view text, Color color, const TextStyle& style, Vec2 box,
                            const TextMeasure& measure = TextMeasure::Current());
};

}  // namespace host
