#pragma once
// PackListItem: one pack on the bundle screen. An open pack shows its name, description and
// progress (completed and total level counts, with a bar); a locked pack shows the lock and,
// when stars open it, how many are needed. Items are pooled per bundle and filled again each
// time the bundle is shown.
#include "framework/lists/ClickableListItem.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur {
class ProgressBar;
}

namespace Larkspur::Tanglewire {

class PackInfo;

class PackListItem : public ClickableListItem {
public:
    // "Collect N" beside the star; a longer one widens leftwards, where the hidden bar leaves room.
    static constexpr float kStarAmountWidth = 340;
    static constexpr float kStarAmountInset = 60;  // the star and its gap, right of the amount
    // Set up with the scene.
    host::Text* nameText = nullptr;
    host::Text* descriptionText = nullptr;
    ProgressBar* progressBarContainer = nullptr;
    host::Text* progressText = nullptr;
    host::Node* lockedContainer = nullptr;
    host::Node* starsLockedContainer = nullptr;
    host::Text* starAmountText = nullptr;

    // Also names the item "pack_<pack id>", so scripts can find it.
    void Setup(PackInfo& packInfo);
};

}  // namespace Larkspur::Tanglewire
