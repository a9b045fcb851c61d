#pragma once
// A run of text drawn in the element's rectangle. Rich text honours <color=#RRGGBB> and
// <color=#RRGGBBAA> ... </color> tags; other text is drawn as written.
#include <string>

#include "host/ui/Graphic.h"

namespace host {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;  // local units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Above 0: a text too wide for its box is not wrapped but drawn smaller, down to this size
    // (local units), on one line; labels that show outside data (a level file's id) use it.
    float minFontSize = 0;
};

}  // namespace host
