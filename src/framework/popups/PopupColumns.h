#pragma once
// PopupColumns: a popup panel taller than its canvas goes on in a second column beside the first,
// so a short display (a phone held sideways) keeps every row and button at its full size. The
// second column starts at `secondColumnFrom` or, unset, at the first row holding a button: the
// content stands left and the actions right. It acts after the panel's stack each frame, and a
// panel that fits stays the single column it was built as. Either way the panel moves off the
// banner advertisement where the canvas leaves room for it.
#include "host/scene/Component.h"

namespace host {
class Node;
}

namespace Larkspur {

class PopupColumns : public host::Component {
public:
    static constexpr float kColumnGap = 48;
    // Kept clear above and below the panel.
    static constexpr float kMargin = 48;

    host::Node* secondColumnFrom = nullptr;  // while inactive, the next row that shows starts it
    bool centred = true;                     // else both columns stand at the panel's top

    bool InTwoColumns() const { return twoColumns_; }

protected:
    void LateUpdate() override;

private:
    void Place(float panelHeight, float bannerHeight, float bannerSign);

    float builtWidth_ = -1, builtY_ = 0;
    bool twoColumns_ = false;
};

}  // namespace Larkspur
