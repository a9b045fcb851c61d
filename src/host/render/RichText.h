#pragma once
// Colour tags in interface texts: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, nestable.
// Anything else that looks like a tag is kept as written.
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Vec.h"

namespace host {

struct ColorSpan {
    size_t begin = 0;  // byte offset into the plain text where this colour starts
    Color color;
};

struct RichText {
    std::string plain;             // the text with the tags taken out
    std::vector<ColorSpan> spans;  // ascending, first at 0; each runs to the next

    // Without `rich`, the text is one span of the base colour, tags and all.
    static RichText Parse(std::string_view text, Color base, bool rich = true);
    Color ColorAt(size_t offset) const;
};

}  // namespace host
