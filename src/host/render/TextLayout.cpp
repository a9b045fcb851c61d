#include "host/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "host/platform/Display.h"
#include "host/render/Appearance.h"
#include "host/render/RichText.h"

namespace host {

namespace {

struct Line {
    size_t begin, end;  // byte range of the plain text, trailing spaces excluded
};

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// Greedy wrap at spaces; a word wider than the box keeps a line of its own.
void WrapParagraph(const std::string& plain, size_t begin, size_t end, float maxWidth, const TextStyle& style,
                   const TextMeasure& m, std::vector<Line>& out) {
    if (!style.wrap || maxWidth <= 0) {
        out.push_back({begin, end});
        return;
    }
    size_t lineStart = begin, lineEnd = begin, i = begin;
    while (i < end) {
        size_t wordStart = i;
        while (wordStart < end && plain[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < end && plain[wordEnd] != ' ') ++wordEnd;
        if (wordStart == wordEnd) break;
        float w = m.Width(std::string_view(plain).substr(lineStart, wordEnd - lineStart), style.pixelSize,
                          style.bold);
        if (w > maxWidth && lineEnd > lineStart) {
            out.push_back({lineStart, lineEnd});
            lineStart = wordStart;
        }
        lineEnd = wordEnd;
        i = wordEnd;
    }
    out.push_back({lineStart, std::max(lineStart, lineEnd)});
}

// The size at which every paragraph of `plain` fits the box on a line of its own: the style's
// size, or smaller down to its minimum.
float ShrunkSize(const std::string& plain, const TextStyle& style, Vec2 box, const TextMeasure& m) {
    // The widest paragraph at `size`, or a negative width when the lines are too high for the box.
    auto widest = [&](float size) {
        float width = 0;
        int breaks = 0;
        for (size_t start = 0;; ++breaks) {
            size_t nl = plain.find('\n', start);
            size_t end = nl == std::string::npos ? plain.size() : nl;
            width = std::max(width,
                             m.Width(std::string_view(plain).substr(start, end - start), size, style.bold));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        const float height =
            m.LineHeight(size, style.bold) * (1 + style.lineSpacing * static_cast<float>(breaks));
        return height <= box.y ? width : -1.0f;
    };
    float size = style.pixelSize;
    float width = widest(size);
    if (width >= 0 && width <= box.x) return size;
    // Widths grow with the size, so the ratio is a close first guess; whole pixels from there, as
    // the fonts are opened at whole sizes.
    if (width > 0) size = std::floor(size * box.x / width);
    size = std::max(style.minPixelSize, size);
    while (size > style.minPixelSize) {
        width = widest(size);
        if (width >= 0 && width <= box.x) break;
        size = std::max(style.minPixelSize, size - 1);
    }
    return size;
}

// The fewest lines a box must hold at the text's size to be meant for running text; a lower box
// is a label, meant for one line.
constexpr int kLinesOfAParagraph = 3;

void WrapAll(const std::string& plain, float maxWidth, const TextStyle& style, const TextMeasure& m,
             std::vector<Line>& lines) {
    for (size_t start = 0;;) {
        size_t nl = plain.find('\n', start);
        size_t end = nl == std::string::npos ? plain.size() : nl;
        WrapParagraph(plain, start, end, maxWidth, style, m, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

// Whether `plain` at the style's size keeps inside the box: no line wider, and no more lines than
// the box holds (one for a label).
bool Fits(const std::string& plain, const TextStyle& style, Vec2 box, bool label, const TextMeasure& m) {
    std::vector<Line> lines;
    WrapAll(plain, box.x, style, m, lines);
    for (const Line& line : lines)
        if (m.Width(std::string_view(plain).substr(line.begin, line.end - line.begin), style.pixelSize,
                    style.bold) > box.x + 0.5f)
            return false;
    const float fontHeight = m.LineHeight(style.pixelSize, style.bold);
    const float lineHeight = fontHeight * style.lineSpacing;
    const int holds = 1 + std::max(0, static_cast<int>((box.y + 0.5f - fontHeight) / lineHeight));
    return static_cast<int>(lines.size()) <= (label ? 1 : holds);
}

// The style a text is laid out in so that it fits its box, shrinking whole pixels no further than
// the floor; at the floor it stays as it falls.
TextStyle Fitted(const std::string& plain, TextStyle style, Vec2 box, const TextMeasure& m) {
    if (style.floorPixelSize <= 0 || style.pixelSize <= style.floorPixelSize || box.x <= 0 || box.y <= 0)
        return style;
    const float fontHeight = m.LineHeight(style.pixelSize, style.bold);
    const bool label = !style.wrap || plain.find('\n') != std::string::npos ||
                       1 + static_cast<int>((box.y + 0.5f - fontHeight) / (fontHeight * style.lineSpacing)) <
                           kLinesOfAParagraph;
    if (Fits(plain, style, box, label, m)) return style;
    if (label) {
        // Onto one line (a line per paragraph), as a text with a minimum size does.
        TextStyle line = style;
        line.minPixelSize = style.floorPixelSize;
        line.pixelSize = ShrunkSize(plain, line, box, m);
        line.minPixelSize = 0;
        line.wrap = false;
        if (Fits(plain, line, box, true, m) || !style.wrap || plain.find('\n') != std::string::npos)
            return line;
        // Too long for one line even at the floor: onto the lines the box has room for, at the
        // largest size they fit at.
        for (TextStyle wrapped = style; wrapped.pixelSize >= style.floorPixelSize;
             wrapped.pixelSize = std::max(style.floorPixelSize, wrapped.pixelSize - 1)) {
            if (Fits(plain, wrapped, box, false, m)) return wrapped;
            if (wrapped.pixelSize <= style.floorPixelSize) break;
        }
        return line;
    }
    while (style.pixelSize > style.floorPixelSize) {
        style.pixelSize = std::max(style.floorPixelSize, style.pixelSize - 1);
        if (Fits(plain, style, box, false, m)) break;
    }
    return style;
}

}  // namespace

TextStyle TextStyle::For(const Text& text, float scale) {
    return For(FieldsOf(text), scale);
}

TextStyle TextStyle::For(const TextFields& text, float scale) {
    TextStyle style;
    style.pixelSize = text.fontSize * scale;
    style.bold = text.bold;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.lineSpacing = text.lineSpacing;
    style.richText = text.richText;
    style.minPixelSize = text.minFontSize * scale;
    style.floorPixelSize = kTextFloorPoints * Display::Dpi() / 160;
    style.grow = Appearance::TextScale();
    return style;
}

namespace {

TextLayout LayOut(std::string_view text, Color color, const TextStyle& given, Vec2 box,
                  const TextMeasure& m) {
    TextLayout out;
    if (given.pixelSize <= 0) return out;
    RichText rich = RichText::Parse(text, color, given.richText);
    const std::string& plain = rich.plain;
    TextStyle style = given;
    if (style.minPixelSize > 0 && style.minPixelSize < style.pixelSize) {
        style.pixelSize = ShrunkSize(plain, style, box, m);
        style.wrap = false;
    } else {
        style = Fitted(plain, style, box, m);
    }
    out.pixelSize = style.pixelSize;

    std::vector<Line> lines;
    WrapAll(plain, box.x, style, m, lines);

    float fontHeight = m.LineHeight(style.pixelSize, style.bold);
    out.lineHeight = fontHeight * style.lineSpacing;
    out.lineCount = static_cast<int>(lines.size());
    float blockHeight = out.lineHeight * static_cast<float>(lines.size() - 1) + fontHeight;
    float top = 0;
    if (Row(style.alignment) == 1)
        top = (box.y - blockHeight) * 0.5f;
    else if (Row(style.alignment) == 2)
        top = box.y - blockHeight;

    std::string_view all(plain);
    for (size_t li = 0; li < lines.size(); ++li) {
        Line line = lines[li];
        float lineWidth = m.Width(all.substr(line.begin, line.end - line.begin), style.pixelSize, style.bold);
        out.size.x = std::max(out.size.x, lineWidth);
        float left = 0;
        if (Column(style.alignment) == 1)
            left = (box.x - lineWidth) * 0.5f;
        else if (Column(style.alignment) == 2)
            left = box.x - lineWidth;
        float y = top + out.lineHeight * static_cast<float>(li);
        // Split the line where the colour changes; each piece starts where the text before it ends.
        size_t pos = line.begin;
        while (pos < line.end) {
            size_t next = line.end;
            for (const ColorSpan& s : rich.spans)
                if (s.begin > pos && s.begin < next) next = s.begin;
            std::string_view piece = all.substr(pos, next - pos);
            float x = left + m.Width(all.substr(line.begin, pos - line.begin), style.pixelSize, style.bold);
            float w = m.Width(piece, style.pixelSize, style.bold);
            if (piece.find_first_not_of(' ') != std::string_view::npos)
                out.runs.push_back({std::string(piece), rich.ColorAt(pos), {x, y}, w});
            pos = next;
        }
    }
    out.size.y = blockHeight;
    return out;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, Color color, const TextStyle& given, Vec2 box,
                             const TextMeasure& m) {
    TextStyle authored = given;
    authored.grow = 1;
    TextLayout laid = LayOut(text, color, authored, box, m);
    if (given.grow <= 1 || laid.lineCount == 0) return laid;
    // Larger text takes the biggest step that keeps the text's lines and stays in its box (or
    // no further out of it than the authored size went).
    for (float factor : {given.grow, (1 + given.grow) / 2}) {
        TextStyle bigger = authored;
        bigger.pixelSize *= factor;
        TextLayout big = LayOut(text, color, bigger, box, m);
        if (big.lineCount <= laid.lineCount && big.size.x <= std::max(box.x, laid.size.x) + 0.5f &&
            big.size.y <= std::max(box.y, laid.size.y) + 0.5f)
            return big;
    }
    return laid;
}

}  // namespace host
