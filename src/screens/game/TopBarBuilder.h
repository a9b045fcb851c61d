#pragma once
// The top bar's look: a 160-high strip across the top of the canvas with the back button
// ("back_button", going back one screen) at the left, the header in the middle and the star
// icon with the star count at the right.
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class TopBar;

// Fills `root` (a node under the canvas, above the screens) and adds the top bar to it.
TopBar* BuildTopBar(host::Node& root);

}  // namespace Larkspur::Tanglewire
