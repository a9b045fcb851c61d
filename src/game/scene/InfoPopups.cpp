/*
 * Assembles a one-button popup from the shared popup layout and hands it back with the button
 * wired to hide it.
 */
#include "game/scene/InfoPopups.h"

#include "framework/popups/Popup.h"
#include "framework/popups/PopupLayout.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"

namespace Larkspur::Tanglewire {

Popup* BuildInfoPopup(host::Node& parent, const std::string& id, const std::string& title,
                      const std::string& body, const std::string& buttonLabel) {
    host::Node* root = parent.GetScene().CreateNode(id + "_popup", &parent, false);
    PopupLook look = PopupLayout::Build(*root, title, body);
    auto* popup = root->AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    // The click handler tests this Ref at click time, so a click after the popup is gone does
    // nothing.
    host::Ref<Popup> ref(popup);
    PopupLayout::AddButton(look, id + "_ok", buttonLabel)->onClick.Add([ref] {
        if (ref) ref->Hide(false);
    });
    return popup;
}

}  // namespace Larkspur::Tanglewire
