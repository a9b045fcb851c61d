#pragma once
// ScreenBackButton: a back button that fades in when the player leaves the home screen and out
// when the player returns to it. Only its alpha changes, so it still takes clicks while faded
// out; on the home screen such a click only logs that the back stack is empty.
#include <string>

#include "framework/animation/UIComponent.h"

namespace Larkspur {

class ScreenBackButton : public UIComponent {
public:
    float fadeDuration = 0.5f;  // seconds

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnButtonClicked();
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    bool subscribed_ = false;
};

}  // namespace Larkspur
