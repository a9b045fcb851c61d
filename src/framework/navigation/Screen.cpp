/*
 * Runs a screen's show and hide transitions and ties the banner advertisement to the screen being
 * on. Show and Hide both go through Transition, which picks a fade, a swipe or a plain switch of
 * visibility; an animated hide turns invisible through the finished action that Finish attaches.
 * When the banner is not ready yet, Show leaves a handler behind and waitingForAds_ records it, so
 * that Hide, OnDestroy or the handler itself can take it off again.
 */
#include "framework/navigation/Screen.h"

#include "framework/animation/Motion.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

void Screen::Show(bool back, bool immediate) {
    Transition(showTransition, back, immediate, true);
    BannerInsets* ads = Banner();
    if (ads == nullptr) return;
    if (ads->IsBannerReady()) {
        SetBannerVisibility();
        return;
    }
    // Shown again while still waiting: one wait is enough.
    ads->BannerReady().Remove(this, &Screen::OnAdManagerInitialized);
    ads->BannerReady().Add(this, &Screen::OnAdManagerInitialized);
    waitingForAds_ = true;
}

void Screen::Hide(bool back, bool immediate) {
    Transition(hideTransition, back, immediate, false);
    // A hidden screen must not change the banner later, when another screen may have made its own
    // choice, so a pending wait ends here.
    if (!waitingForAds_) return;
    BannerInsets* ads = Banner();
    if (ads != nullptr && !ads->IsBannerReady()) {
        ads->BannerReady().Remove(this, &Screen::OnAdManagerInitialized);
        waitingForAds_ = false;
    }
}

void Screen::OnDestroy() {
    if (BannerInsets* ads = waitingForAds_ ? Banner() : nullptr)
        ads->BannerReady().Remove(this, &Screen::OnAdManagerInitialized);
    waitingForAds_ = false;
    AdjustRectForSafeArea::OnDestroy();
}

void Screen::OnAdManagerInitialized() {
    waitingForAds_ = false;
    if (BannerInsets* ads = Banner()) ads->BannerReady().Remove(this, &Screen::OnAdManagerInitialized);
    SetBannerVisibility();
}

void Screen::SetBannerVisibility() {
    BannerInsets* ads = Banner();
    if (ads == nullptr || !ads->AreBannerAdsEnabled()) return;
    if (adjustForBannerAd)
        ads->ShowBannerAd();
    else
        ads->HideBannerAd();
}

void Screen::Transition(TransitionInfo& info, bool back, bool immediate, bool show) {
    if (info.animate) {
        SetVisible(true);
        float duration = immediate ? 0.0f : info.animationDuration;
        // With reduced motion a swipe becomes a fade of the same duration.
        if (info.animationType == TransitionInfo::Type::Swipe && !Motion::Reduced())
            StartSwipe(info, duration, back, show);
        else
            StartFade(info, duration, show);
        // An immediate hide is already invisible on return and does not depend on the zero-length
        // tween finishing.
        if (immediate && !show) SetVisible(false);
    } else {
        SetVisible(show);
    }
    // Runs as soon as the tween has been started, not when it ends.
    info.onTransition.Invoke();
}

namespace {
// Settings shared by both kinds of tween; a show keeps no finished action (a screen shown again
// while its hide still runs must not vanish when that tween ends), a hide ends invisible.
void Finish(UIAnimation* anim, const Screen::TransitionInfo& info, bool show,
            const std::function<void()>& makeInvisible) {
    anim->style = info.animationStyle;
    anim->animationCurve = info.animationCurve;
    anim->startOnFirstFrame = true;
    anim->OnAnimationFinished.Clear();
    if (!show) anim->OnAnimationFinished.Add([makeInvisible](host::Node*) { makeInvisible(); });
    anim->Play();
}
}  // namespace

UIAnimation* Screen::StartFade(const TransitionInfo& info, float duration, bool show) {
    UIAnimation* anim = UIAnimation::Alpha(CG(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
    if (anim == nullptr) return nullptr;
    // The finished action may run after the screen is gone, so it holds a weak reference and tests
    // it first.
    host::Ref<Screen> self(this);
    Finish(anim, info, show, [self] {
        if (self) self->SetVisible(false);
    });
    return anim;
}

UIAnimation* Screen::StartSwipe(const TransitionInfo& info, float duration, bool back, bool show) {
    float w = RectT()->Width();
    // With a width of 1000, going forward moves the new screen from 1000 to 0 and the old one from
    // 0 to -1000; going back moves them from -1000 to 0 and from 0 to 1000.
    float from = show ? (back ? -w : w) : 0.0f;
    float to = show ? 0.0f : (back ? w : -w);
    UIAnimation* anim = UIAnimation::PositionX(RectT(), from, to, duration);
    if (anim == nullptr) return nullptr;
    host::Ref<Screen> self(this);
    Finish(anim, info, show, [self] {
        if (self) self->SetVisible(false);
    });
    return anim;
}

void Screen::SetVisible(bool visible) {
    host::CanvasGroup* group = CG();
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

}  // namespace Larkspur
