#pragma once
// What a player would see wrong with the texts on the display right now, measured with the
// game's own fonts: a text wider than its box, one that wraps onto more lines than its box
// holds, one running off the display outside a scroll view, and two texts of one screen or popup
// drawn over each other.
#include <string>
#include <vector>

namespace host {
class Scene;
class TextMeasure;
}  // namespace host

namespace layoutcheck {

// Every fault of the scene as it is laid out now, each a line naming the node and its text.
// `texts` counts the texts looked at, so a walk can tell it really saw a screen.
std::vector<std::string> TextFaults(const host::Scene& scene, const host::TextMeasure& measure,
                                    int* texts = nullptr);

// Every control and text of the scene too small for a hand at the display's density: a button
// or list row under 44 points either way or, outside a scroll view, not wholly on the display; a
// text drawn under 12 points (a point is 1/160 inch).
std::vector<std::string> TouchFaults(const host::Scene& scene, float dpi);

// In the pseudo-language, where every text of the string table reads "[...]": every text on the
// display with a letter outside those brackets, so it did not come from the table. Texts of the
// local ad network's own views (they stand in for an outside SDK) are left out.
std::vector<std::string> UntranslatedTexts(const host::Scene& scene);

}  // namespace layoutcheck
