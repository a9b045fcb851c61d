#pragma once
// Screen: base of every full-size screen. ScreenManager shows and hides screens; a screen runs
// its transition (a fade or a horizontal swipe, or only a switch of visibility) and decides
// whether the banner advertisement shows while it is on.
//
// Visible means alpha 1, interactive and catching the pointer; invisible means alpha 0, not
// interactive and letting the pointer through. A screen hidden with an animation stays visible
// until its tween ends. Forward navigation swipes both screens to the left, back navigation to
// the right.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/animation/UIAnimation.h"
#include "framework/widgets/AdjustRectForSafeArea.h"
#include "host/scene/Callback.h"
#include "host/time/Curve.h"

namespace Larkspur {

class Screen : public AdjustRectForSafeArea {
public:
    struct TransitionInfo {
        enum class Type : int32_t { Fade = 0, Swipe = 1 };
        bool animate = false;
        Type animationType = Type::Fade;
        float animationDuration = 0.35f;  // seconds
        UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
        host::Curve animationCurve;  // for Style::Custom
        // Actions wired up with the scene, run at every transition of this kind.
        host::Callback<> onTransition;
    };

    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;

    const std::string& Id() const { return id; }

    // Called by ScreenManager: once at start-up, then on every navigation. Overrides call the
    // base first.
    virtual void Initialize() {}
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);

protected:
    void OnDestroy() override;

private:
    void Transition(TransitionInfo& info, bool back, bool immediate, bool show);
    UIAnimation* StartFade(const TransitionInfo& info, float duration, bool show);
    UIAnimation* StartSwipe(const TransitionInfo& info, float duration, bool back, bool show);
    void SetVisible(bool visible);
    void OnAdManagerInitialized();
    void SetBannerVisibility();
    bool waitingForAds_ = false;
};

}  // namespace Larkspur
