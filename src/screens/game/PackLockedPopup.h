#pragma once
// The "Pack locked" popup: its title, its line, and below them the stars the player has and the
// stars the pack needs ("12 / 40"). Opened with the data array [int have, int need]; without it the
// stars line stays empty.
#include <string>
#include <vector>

#include "framework/popups/Popup.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class PackLockedPopup : public Popup {
public:
    static constexpr const char* kId = "pack_locked";

    // Builds the popup inactive under `parent` (the popups' layer) and returns it for registering.
    static PackLockedPopup* Build(host::Node& parent);
    // "12 / 40"
    static std::string StarsLine(int have, int need);

    const host::Text* StarsText() const { return starsText_; }

protected:
    void OnShowing(const std::vector<std::any>& inData) override;

private:
    host::Text* starsText_ = nullptr;
};

}  // namespace Larkspur::Tanglewire
