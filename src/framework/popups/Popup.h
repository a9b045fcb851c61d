#pragma once
// Popup: base of every dialog panel. It fades (or fades and zooms its panel) in and out, keeps a
// small state machine and reports how it was closed to the callback it was opened with.
//
//   Hidden --Show--> Showing --show animation ends--> Shown
//   Showing/Shown --Hide--> Hidding (callback already called) --fade-out ends--> Hidden
//
// Show is refused unless Hidden; Hide is ignored while Hidden or Hidding. The closing callback
// runs at the start of the fade-out, so it may open other popups or change screens at once.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/animation/UIComponent.h"
#include "host/time/Curve.h"

namespace Larkspur {

// How a popup was closed: cancelled (back key, close button) and the values it hands back.
using PopupClosed = std::function<void(bool cancelled, std::vector<std::any> outData)>;

class Popup : public UIComponent {
public:
    enum class AnimType : int32_t { Fade = 0, Zoom = 1 };
    enum class State : int32_t { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    // Set up with the scene.
    bool canAndroidBackClosePopup = true;
    float animDuration = 0.35f;  // seconds, for showing and for hiding
    AnimType animType = AnimType::Fade;
    host::Curve animCurve = host::Curve::Linear(0, 0, 1, 1);  // scale over progress, for Zoom
    // The panel that Zoom scales; a child of this popup's node. The node itself is only faded.
    host::RectTransform* animContainer = nullptr;

    bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }
    State CurrentState() const { return state_; }
    // The callback of the last successful Show; kept after closing.
    const PopupClosed& ClosingCallback() const { return callback_; }

    // Called once by the popup manager at start-up: inactive, transparent, Hidden.
    void Initialize();

    // Opens the popup; false (and nothing changes) unless it is Hidden.
    bool Show(const std::vector<std::any>& inData, PopupClosed callback);
    // For buttons wired up in the scene. Such a popup is not in the manager's open list, so the
    // back key does not reach it.
    void Show();

    void Hide(bool cancelled, std::vector<std::any> outData);
    void Hide(bool cancelled);
    // Closes with cancelled false and exactly one value, the action.
    void HideWithAction(std::string action);

protected:
    // The popup's content is filled in here, after the show animation has started and before the
    // first frame is drawn.
    virtual void OnShowing(const std::vector<std::any>& inData);
    // Runs once the fade-out has started; the manager drops the popup from its open list right
    // after, whatever an override does.
    virtual void OnHiding();

private:
    void StartFadeIn();
    void StartZoomIn();
    void SetShown();

    State state_ = State::Hidden;
    PopupClosed callback_;
};

}  // namespace Larkspur
