/*
 * Turns pointer events into a pressed state, a callback and tints. The handlers change pressed_,
 * and ApplyTint derives the colours from it and the interaction switches. LateUpdate repeats that,
 * so a change to interactable or to a group above shows without any notification.
 */
#include "host/ui/Button.h"

#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"

namespace host {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void Button::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // Clears without asking IsInteractable, so a button switched off during a press does not stay
    // pressed.
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    // Disabled wins over pressed. Being inactive or not enabled does not count here, unlike in
    // IsInteractable.
    const bool disabled = !interactable || !CanvasGroup::AllowsInteraction(GetNode());
    for (const Ref<Graphic>& content : contentGraphics)
        if (Graphic* c = content.Get()) c->tint = disabled ? disabledContentColor : Color{1, 1, 1, 1};
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    if (disabled)
        g->tint = disabledColor;
    else if (pressed_)
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace host
