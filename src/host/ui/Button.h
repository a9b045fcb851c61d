#pragma once
// A clickable element: a press and a release on the same interactable button invokes onClick.
// It tints its target graphic while pressed and while not interactable, and dims its content
// (the glyph and label drawn on it) while not interactable, so a disabled button reads as one.
#include <vector>

#include "host/scene/Callback.h"
#include "host/scene/Component.h"
#include "host/ui/PointerEvents.h"

namespace host {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Callback<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<Ref<Graphic>> contentGraphics;
    Color disabledContentColor{1, 1, 1, 0.35f};

    // Interactable itself and inside groups that allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace host
