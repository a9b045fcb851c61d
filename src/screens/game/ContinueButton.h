#pragma once
// The home screen's "Continue" pill ("continue_button", above Play): it opens the level that
// FindContinueLevel names, straight onto the board but with the bundles and that pack's list
// behind it, as Play, the pack and the level would leave them; it is hidden while there is none.
// It asks again every time the home screen is shown.
#include "host/scene/Component.h"

namespace host {
class Node;
}

namespace Larkspur {
class Screen;
}

namespace Larkspur::Tanglewire {

class ContinueButton : public host::Component {
public:
    host::Node* button = nullptr;  // the pill, shown only while there is a level to continue

    // Puts the pill at the top of the home screen's column of pills `menu` and refreshes it on
    // every showing of `screen`.
    static ContinueButton* Build(host::Node& menu, Screen& screen);

    void Refresh();
    void Continue();

protected:
    void Start() override;
};

}  // namespace Larkspur::Tanglewire
