/*
 * Keeps a switch's state, handle and look in step. Pointer events go through UpdateHandlePosition,
 * which either drags the handle or picks a state from the half of the track under the finger.
 * SetToggle stores a state, tells the listeners and has MoveHandle take the handle to its end.
 * While the handle is held or sliding, LateUpdate derives the look from its position.
 */
#include "framework/widgets/ToggleSlider.h"

#include <algorithm>

#include "framework/animation/UIAnimation.h"
#include "framework/log/Utilities.h"
#include "host/scene/Node.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace Larkspur {

void ToggleSlider::Awake() {
    ComeAlive();
}

void ToggleSlider::ComeAlive() {
    // When an owner has run this early, the later call from Awake must not put defaultIsOn back
    // over the state the owner chose.
    if (alive_) return;
    alive_ = true;
    canvasCamera = Utilities::GetCanvasCamera(GetNode());
    SetToggle(defaultIsOn, false);
    SetUI(IsOn ? 1.0f : 0.0f);
}

float ToggleSlider::SlideWidth() const {
    return handleSlideArea != nullptr ? handleSlideArea->Width() : 0.0f;
}

void ToggleSlider::SetToggle(bool on, bool animate) {
    // Stored before the announcement, so a listener that reads IsOn sees the new state.
    IsOn = on;
    OnValueChanged.Invoke(on);
    MoveHandle(on, animate);
}

void ToggleSlider::Toggle() {
    SetToggle(!IsOn, true);
}

void ToggleSlider::MoveHandle(bool on, bool animate) {
    if (handle == nullptr) {
        SetUI(on ? 1.0f : 0.0f);
        return;
    }
    // On a track 80 wide the handle's centre goes to 40 for on and -40 for off.
    float target = SlideWidth() * (on ? 0.5f : -0.5f);
    if (animate && handleAnimSpeed > 0) {
        UIAnimation* anim = UIAnimation::PositionX(handle, target, handleAnimSpeed);
        if (anim != nullptr) {
            anim->style = UIAnimation::Style::EaseOut;
            isHandleAnimating = true;
            host::Ref<ToggleSlider> self(this);
            anim->OnAnimationFinished.Clear();
            anim->OnAnimationFinished.Add([self, on](host::Node*) {
                if (!self) return;
                self->isHandleAnimating = false;
                // LateUpdate stops following once the flag is cleared, so the exact end look is
                // set here.
                self->SetUI(on ? 1.0f : 0.0f);
            });
            anim->Play();
            return;
        }
    }
    handle->anchoredPosition = {target, 0};
    SetUI(on ? 1.0f : 0.0f);
}

void ToggleSlider::SetUI(float t) {
    if (handleColorGraphic != nullptr)
        handleColorGraphic->color = host::Color::Lerp(handleOffColor, handleOnColor, t);
    if (onText != nullptr) onText->color.a = t;
    if (offText != nullptr) offText->color.a = 1 - t;
}

void ToggleSlider::LateUpdate() {
    if (!isHandleMoving && !isHandleAnimating) return;
    float width = SlideWidth();
    if (handle == nullptr || width <= 0) return;
    // With a width of 80, x = -40 gives 0, x = 0 gives 0.5 and x = 40 gives 1.
    SetUI((handle->anchoredPosition.x + width * 0.5f) / width);
}

void ToggleSlider::OnPointerDown(host::PointerEventData& e) {
    isHandleMoving = true;
    UpdateHandlePosition(e.position, false);
}

void ToggleSlider::OnDrag(host::PointerEventData& e) {
    UpdateHandlePosition(e.position, false);
}

void ToggleSlider::OnPointerUp(host::PointerEventData& e) {
    isHandleMoving = false;
    UpdateHandlePosition(e.position, true);
}

void ToggleSlider::UpdateHandlePosition(host::Vec2 screenPosition, bool released) {
    if (handleSlideArea == nullptr) return;
    // Every canvas is a screen overlay, so the conversion needs no camera.
    host::Vec2 local;
    if (!handleSlideArea->ScreenPointToLocalPoint(screenPosition, local)) return;
    float half = SlideWidth() * 0.5f;
    float x = std::clamp(local.x, -half, half);

    // While the finger is down in this mode only the handle moves; IsOn and the listeners wait for
    // the release.
    if (!released && handleFollowsMouse) {
        if (handle != nullptr) handle->anchoredPosition = {x, 0};
        return;
    }
    // The exact centre counts as off. Testing IsOn too keeps a drag within one half from
    // announcing the same state again.
    if (x <= 0 && IsOn) {
        SetToggle(false, true);
    } else if (x > 0 && !IsOn) {
        SetToggle(true, true);
    } else if (released && handleFollowsMouse) {
        // Let go on the side it already was: it slides back to its end.
        MoveHandle(IsOn, true);
    }
}

}  // namespace Larkspur
