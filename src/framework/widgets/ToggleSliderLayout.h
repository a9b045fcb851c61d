#pragma once
// ToggleSliderLayout: the game's look of an on/off switch, a pill track with a round handle that
// turns blue when on and "ON" / "OFF" labels on the free side. Sizes are reference pixels.
//
//   host::Node* node = parent->CreateChild("music_switch");
//   ToggleSlider* toggle = ToggleSliderLayout::Build(*node);
#include <string>

#include "host/math/Vec.h"

namespace host {
class Node;
}

namespace Larkspur {

class ToggleSlider;

class ToggleSliderLayout {
public:
    static constexpr float kWidth = 220;
    static constexpr float kHeight = 100;

    // `size` widened, up to `widest`, so that the longer of the ON and OFF labels fits its half
    // of the track at its full size.
    static host::Vec2 SizeFor(host::Vec2 size, float widest);

    // Fills `node` with the track, handle (a node called `knobName`) and labels and adds the
    // switch. Components come alive only once everything is wired, whatever the node's state.
    static ToggleSlider* Build(host::Node& node, host::Vec2 size = {kWidth, kHeight},
                               const std::string& knobName = "handle");
};

}  // namespace Larkspur
