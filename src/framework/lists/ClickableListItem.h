#pragma once
// ClickableListItem: the base of every clickable list row. It carries the row's index, the data
// object it shows (an opaque value, normally a pointer to a catalogue record) and one click
// callback, and relays its button's clicks to that callback.
#include <any>
#include <functional>

#include "framework/animation/UIComponent.h"

namespace host {
class Button;
}

namespace Larkspur {

class ClickableListItem : public UIComponent {
public:
    using ClickedCallback = std::function<void(int index, const std::any& data)>;

    host::Button* uiButton = nullptr;
    int Index = 0;
    std::any Data;
    ClickedCallback OnListItemClicked;

    // The row's own button, looked up once; never added.
    host::Button* UIButton();

protected:
    // Subscribes to the button the first time the row comes alive.
    void Awake() override;

private:
    void OnClicked();
};

}  // namespace Larkspur
