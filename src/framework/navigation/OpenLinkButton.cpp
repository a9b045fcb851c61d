/*
 * Hooks the sibling button's click at start; the handler checks that the component still exists
 * and reads the address then.
 */
#include "framework/navigation/OpenLinkButton.h"

#include "host/platform/Application.h"
#include "host/ui/Button.h"

namespace Larkspur {

void OpenLinkButton::Start() {
    auto* button = GetComponent<host::Button>();
    if (button == nullptr) return;
    host::Ref<OpenLinkButton> self(this);
    button->onClick.Add([self] {
        if (self) host::Application::OpenURL(self->url);
    });
}

}  // namespace Larkspur
