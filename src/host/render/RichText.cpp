/*
 * Turns tagged text into plain text and a list of colour spans in one left-to-right pass. Parse
 * keeps the enclosing colours on a stack, so a closing tag returns to the colour around it.
 * ColorAt then reads a colour back by plain-text offset, relying on the span Parse puts at 0.
 */
#include "host/render/RichText.h"

namespace host {

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of an opening colour tag at `at` and its colour, or 0 when there is none.
size_t OpeningTag(std::string_view text, size_t at, Color& color) {
    constexpr std::string_view kOpen = "<color=#";
    if (text.substr(at, kOpen.size()) != kOpen) return 0;
    size_t digits = at + kOpen.size(), end = digits;
    while (end < text.size() && IsHex(text[end])) ++end;
    size_t count = end - digits;
    // `<color=#FFF>` has three digits, so it returns 0 and Parse copies it out as text.
    if ((count != 6 && count != 8) || end >= text.size() || text[end] != '>') return 0;
    color = Color::FromHex(std::string(text.substr(digits, count)).c_str());
    return end + 1 - at;
}

}  // namespace

RichText RichText::Parse(std::string_view text, Color base, bool rich) {
    RichText out;
    out.spans.push_back({0, base});
    if (!rich) {
        out.plain = text;
        return out;
    }
    constexpr std::string_view kClose = "</color>";
    std::vector<Color> stack{base};
    auto setColor = [&](Color c) {
        // Tags with no text between them recolour the same span, so begins strictly increase.
        if (out.spans.back().begin == out.plain.size())
            out.spans.back().color = c;
        else
            out.spans.push_back({out.plain.size(), c});
    };
    for (size_t i = 0; i < text.size();) {
        Color tagColor;
        if (size_t len = OpeningTag(text, i, tagColor); len > 0) {
            // The tag's alpha multiplies the element's so faded texts stay faded.
            tagColor.a *= base.a;
            stack.push_back(tagColor);
            setColor(tagColor);
            i += len;
        } else if (stack.size() > 1 && text.substr(i, kClose.size()) == kClose) {
            // With just the base colour on the stack, a closing tag is ordinary text.
            stack.pop_back();
            setColor(stack.back());
            i += kClose.size();
        } else {
            out.plain.push_back(text[i++]);
        }
    }
    // A last span covering no text goes, but the first stays even for empty text.
    if (out.spans.size() > 1 && out.spans.back().begin == out.plain.size()) out.spans.pop_back();
    return out;
}

Color RichText::ColorAt(size_t offset) const {
    Color c = spans.front().color;
    for (const ColorSpan& s : spans) {
        if (s.begin > offset) break;
        c = s.color;
    }
    return c;
}

}  // namespace host
