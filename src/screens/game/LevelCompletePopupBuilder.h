#pragma once
// The level complete popup's look: the standard popup panel with the move count, the star, the
// gift progress row (bar, "done / needed" text and the gift box) and the buttons "next_level"
// (or "more_packs_button", back to the packs, on a pack's last level), then "replay",
// "back_to_level_list" and "back_to_bundle_list", plus the
// overlay in which the gift opens.
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class LevelCompletePopup;

// Fills `root` (normally made inactive under the canvas) and adds the popup to it.
LevelCompletePopup* BuildLevelCompletePopup(host::Node& root);

}  // namespace Larkspur::Tanglewire
