/*
 * Connects the button's click to OnListItemClicked, passing on the row's Index and Data as they
 * stand at the moment of the click.
 */
#include "framework/lists/ClickableListItem.h"

#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"

namespace Larkspur {

host::Button* ClickableListItem::UIButton() {
    // A failed lookup is not remembered, so the next call searches again.
    if (uiButton == nullptr) uiButton = GetComponent<host::Button>();
    return uiButton;
}

void ClickableListItem::Awake() {
    host::Button* button = UIButton();
    if (button == nullptr) {
        host::Log::Error("[ClickableListItem] The object " + GetNode().Name() +
                         " has no Button component to listen to.");
        return;
    }
    button->onClick.Add(this, &ClickableListItem::OnClicked);
}

void ClickableListItem::OnClicked() {
    // Tested per click, not in Awake, so the callback may be set or replaced after the row has
    // subscribed.
    if (!OnListItemClicked) {
        host::Log::Warning("[ClickableListItem] OnListItemClicked has not been set on object " +
                           GetNode().Name());
        return;
    }
    // A copy, so a callback that rebinds this row mid-call stays alive until it returns.
    ClickedCallback callback = OnListItemClicked;
    callback(Index, Data);
}

}  // namespace Larkspur
