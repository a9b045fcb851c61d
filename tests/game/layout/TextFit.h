#pragma once
// What a player would see wrong with the texts on the display right now, measured with the
// game's own fonts: a text wider than its box, one that wraps onto more lines than its box
// holds, and two texts of one screen or popup drawn over each other.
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

}  // namespace layoutcheck
