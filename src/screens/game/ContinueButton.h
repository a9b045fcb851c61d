#pragma once
// The home screen's "Continue" pill ("continue_button", above Play): it opens the level that
// FindContinueLevel names, straight onto the board, and is hidden while there is none. It asks
// again every time the home screen is shown.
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

    // Places the pill on the home screen's `body`, `y` reference pixels above its bottom edge,
    // and refreshes it on every showing of `screen`.
    static ContinueButton* Build(host::Node& body, Screen& screen, float y);

    void Refresh();
    void Continue();

protected:
    void Start() override;
};

}  // namespace Larkspur::Tanglewire
