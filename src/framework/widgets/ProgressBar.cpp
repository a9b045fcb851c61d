/*
 * Turns progress into a fill width, either at once, at the end of the frame or through a width
 * tween. SetBarWidth also records the fill area's width at that moment, and LateUpdate compares
 * against it to rescale the fill when the area changes.
 */
#include "framework/widgets/ProgressBar.h"

#include "framework/animation/UIAnimation.h"
#include "host/scene/Node.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

float ProgressBar::WidthFor(float progress) const {
    // Without a fill area the span is zero, so every progress gives minSize.
    float full = barFillArea != nullptr ? barFillArea->Width() : minSize;
    return minSize + (full - minSize) * progress;
}

void ProgressBar::SetProgress(float progress) {
    if (bar == nullptr) return;
    // A bar on an inactive row cannot wait for the frame's end; its layout is as settled as it
    // gets, so it takes the value now.
    if (!IsActiveAndEnabled()) {
        SetBarWidth(WidthFor(progress));
        return;
    }
    StartRoutine(SetProgressAtEndOfFrame(progress));
}

host::Routine ProgressBar::SetProgressAtEndOfFrame(float progress) {
    co_await host::WaitForEndOfFrame{};
    // The width is worked out after the wait, so it uses the settled fill area and not the one at
    // the time of the call.
    SetBarWidth(WidthFor(progress));
}

void ProgressBar::SetProgressAnimated(float fromProgress, float toProgress, float animDuration,
                                      float startDelay) {
    if (bar == nullptr) return;
    UIAnimation::DestroyAllAnimations(&bar->GetNode());
    float from = WidthFor(fromProgress);
    SetBarWidth(from);
    UIAnimation* anim = UIAnimation::Width(bar, from, WidthFor(toProgress), animDuration);
    if (anim == nullptr) return;
    anim->startDelay = startDelay;
    anim->style = UIAnimation::Style::Linear;
    anim->Play();
}

void ProgressBar::SetBarWidth(float width) {
    bar->sizeDelta.x = width;
    if (barFillArea != nullptr) fullWidthSeen_ = barFillArea->Width();
}

void ProgressBar::LateUpdate() {
    if (bar == nullptr || barFillArea == nullptr || fullWidthSeen_ < 0) return;
    const float full = barFillArea->Width();
    if (full == fullWidthSeen_ || fullWidthSeen_ <= minSize) return;
    // Recovers the progress from the old widths: with minSize 60, an area of 460 and a fill of 260
    // give 0.5, so a new area of 660 makes the fill 360.
    const float progress = (bar->sizeDelta.x - minSize) / (fullWidthSeen_ - minSize);
    SetBarWidth(minSize + (full - minSize) * progress);
}

}  // namespace Larkspur
