#pragma once
// The small popups of the game that only tell something and close: a title, a line of text and
// one button named `<id>_ok`.
#include <string>

namespace host {
class Node;
}

namespace Larkspur {
class Popup;
}

namespace Larkspur::Tanglewire {

// Builds the popup inactive under `parent` (the popups' layer) and returns it for registering.
Popup* BuildInfoPopup(host::Node& parent, const std::string& id, const std::string& title,
                      const std::string& body, const std::string& buttonLabel = "OK");

}  // namespace Larkspur::Tanglewire
