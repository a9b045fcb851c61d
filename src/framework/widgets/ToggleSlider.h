#pragma once
// ToggleSlider: an on/off switch whose handle slides along a track. A press or drag on one half
// of the track switches to that half's state at once; with handleFollowsMouse the handle follows
// the finger instead and the state is decided where it is let go. The release only follows where
// the finger is, so a tap on the half already chosen (where the handle sits) changes nothing. The
// handle's colour and the on/off labels follow the handle's place.
#include "framework/animation/UIComponent.h"
#include "host/math/Vec.h"
#include "host/scene/Callback.h"
#include "host/ui/PointerEvents.h"

namespace host {
class Graphic;
class RectTransform;
class Text;
}  // namespace host

namespace Larkspur {

class Camera;

class ToggleSlider : public UIComponent,
                     public host::IPointerDownHandler,
                     public host::IDragHandler,
                     public host::IPointerUpHandler {
public:
    // Set up with the scene.
    bool defaultIsOn = true;
    host::RectTransform* handle = nullptr;
    // The track: the handle's centre moves between -width/2 and +width/2 of it.
    host::RectTransform* handleSlideArea = nullptr;
    float handleAnimSpeed = 0;  // seconds of the slide; 0 jumps
    bool handleFollowsMouse = false;
    host::Graphic* handleColorGraphic = nullptr;
    host::Color handleOnColor{1, 1, 1, 1};
    host::Color handleOffColor{1, 1, 1, 1};
    host::Text* onText = nullptr;
    host::Text* offText = nullptr;

    Camera* canvasCamera = nullptr;
    bool isHandleMoving = false;     // a finger is down on the switch
    bool isHandleAnimating = false;  // the slide tween runs
    // The state; writing it directly changes nothing else.
    bool IsOn = false;
    // Told the state on every SetToggle, changed or not.
    host::Callback<bool> OnValueChanged;

    void SetToggle(bool on, bool animate);
    void Toggle();

    // The switch's set-up when it comes alive (defaultIsOn applied and announced). It runs once;
    // an owner that must see the switch set up before it subscribes may run it early.
    void ComeAlive();

    void OnPointerDown(host::PointerEventData& e) override;
    void OnDrag(host::PointerEventData& e) override;
    void OnPointerUp(host::PointerEventData& e) override;

protected:
    void Awake() override;
    // After every update, so the look matches where the handle's tween put it this frame.
    void LateUpdate() override;

private:
    // The look for t in 0..1: 0 is off, 1 is on.
    void SetUI(float t);
    void UpdateHandlePosition(host::Vec2 screenPosition, bool released);
    // Slides (or jumps) the handle to its end for `on`.
    void MoveHandle(bool on, bool animate);
    float SlideWidth() const;

    bool alive_ = false;
};

// Sits on the handle and takes the drags that begin on it, so nothing behind the switch (a list
// being scrolled) takes them; it does nothing with them.
class ToggleSliderHandle : public host::Component,
                           public host::IBeginDragHandler,
                           public host::IDragHandler,
                           public host::IEndDragHandler {
public:
    void OnBeginDrag(host::PointerEventData&) override {}
    void OnDrag(host::PointerEventData&) override {}
    void OnEndDrag(host::PointerEventData&) override {}
};

}  // namespace Larkspur
