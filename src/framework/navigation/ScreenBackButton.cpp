/*
 * Fades the button's canvas group when navigation enters or leaves the home screen, and passes
 * clicks to the screen manager. The manager announces a switch before it shows the new screen, so
 * the fade runs alongside the screens' own transitions.
 */
#include "framework/navigation/ScreenBackButton.h"

#include "framework/animation/UIAnimation.h"
#include "framework/navigation/ScreenManager.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

void ScreenBackButton::Start() {
    if (auto* button = GetComponent<host::Button>())
        button->onClick.Add(this, &ScreenBackButton::OnButtonClicked);
    // The first screen at start-up replaces none and so raises no switching event; the faded-out
    // state that suits home is therefore set here.
    CG()->alpha = 0;
    if (ScreenManager* screens = ScreenManager::Instance()) {
        screens->OnSwitchingScreens.Add(this, &ScreenBackButton::OnSwitchingScreens);
        subscribed_ = true;
    }
}

void ScreenBackButton::OnDestroy() {
    if (auto* button = GetComponent<host::Button>())
        button->onClick.Remove(this, &ScreenBackButton::OnButtonClicked);
    if (subscribed_ && ScreenManager::Exists())
        ScreenManager::Instance()->OnSwitchingScreens.Remove(this, &ScreenBackButton::OnSwitchingScreens);
}

void ScreenBackButton::OnButtonClicked() {
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Back();
}

void ScreenBackButton::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens == nullptr) return;
    float from = 0, to = 0;
    // Arriving home fades 1 to 0 and leaving it fades 0 to 1; a switch between two other screens
    // leaves the alpha alone.
    if (toScreenId == screens->HomeScreenId()) {
        from = 1;
        to = 0;
    } else if (fromScreenId == screens->HomeScreenId()) {
        from = 0;
        to = 1;
    } else {
        return;
    }
    UIAnimation* anim = UIAnimation::Alpha(CG(), from, to, fadeDuration);
    if (anim == nullptr) return;
    anim->startOnFirstFrame = true;
    anim->style = UIAnimation::Style::EaseOut;
    anim->Play();
}

}  // namespace Larkspur
