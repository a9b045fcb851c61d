#pragma once
// How wide a string is at a font size: layout code asks this, the window backend answers it with
// the real font, and without one (tests, no fonts installed) an estimate stands in.
#include <string_view>

namespace host {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Advance width in the units of `size` (pixels when size is in pixels).
    virtual float Width(std::string_view utf8, float size, bool bold) const = 0;
    // Distance from one line's top to the next one's at line spacing 1.
    virtual float LineHeight(float size, bool bold) const = 0;

    // The installed measure, or the estimate when none is.
    static const TextMeasure& Current();
    // Installs a measure (nullptr: back to the estimate). It must outlive its installation.
    static void Install(const TextMeasure* measure);
};

// Average glyph widths of a sans-serif face; close enough to lay out text without fonts.
class EstimatedTextMeasure : public TextMeasure {
public:
    float Width(std::string_view utf8, float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;
};

}  // namespace host
