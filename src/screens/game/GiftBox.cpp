/*
 * Plays the opening of a gift box as one routine that starts tweens and waits on them in turn, and
 * can undo the result. Awake records the slot's parent, scale and position; PlayOpenAnimation
 * moves and fades the box and its layers away from that state, and ResetUI writes it back. The
 * routine does not move the box into the overlay, so the caller reparents it and sets openAt
 * before starting it. ResetUI does not stop the routine either, so its caller does that first.
 */
#include "screens/game/GiftBox.h"

#include "framework/animation/UIAnimation.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur::Tanglewire {

namespace {

using Style = UIAnimation::Style;

UIAnimation* Styled(UIAnimation* anim, Style style, const host::Curve* curve = nullptr) {
    if (anim == nullptr) return nullptr;
    anim->style = style;
    if (curve != nullptr) anim->animationCurve = *curve;
    return anim;
}

// Waits frame by frame until the tween has stopped; a tween already removed has stopped.
host::Routine WaitWhilePlaying(host::Ref<UIAnimation> anim) {
    while (anim && anim->IsPlaying()) co_await host::NextFrame{};
}

// The node ends up inactive as well as faded to 0, so ResetUI has to restore both the active flag
// and the alpha.
void HideWhenFinished(UIAnimation* anim) {
    anim->OnAnimationFinished.Add([](host::Node* node) {
        if (node != nullptr) node->SetActive(false);
    });
}

}  // namespace

void GiftBox::Awake() {
    originalParent = GetNode().Parent();
    originalScale = Transform().localScale;
    originalPosition = {Transform().anchoredPosition.x, Transform().anchoredPosition.y, 0};
}

host::Routine GiftBox::PlayOpenAnimation() {
    if (giftBase == nullptr || giftTop == nullptr || giftContainer == nullptr) co_return;
    giftContainer->GetNode().SetActive(false);

    // Fly to the middle of the overlay (or the place set) and grow to full size.
    host::RectTransform* rect = &Transform();
    Styled(UIAnimation::PositionY(rect, openAt.y, 1), Style::Custom, &animCurve)->Play();
    Styled(UIAnimation::PositionX(rect, openAt.x, 1), Style::Custom, &animCurve)->Play();
    Styled(UIAnimation::ScaleX(rect, 1, 1), Style::Custom, &animCurve)->Play();
    host::Ref<UIAnimation> grow = Styled(UIAnimation::ScaleY(rect, 1, 1), Style::Custom, &animCurve);
    grow->Play();
    // The four flight tweens all last 1 second, so waiting for the last one started covers the
    // others.
    co_await WaitWhilePlaying(grow);
    co_await host::WaitForSeconds{0.5f};

    // The lid lifts off.
    Styled(UIAnimation::PositionY(&giftTop->Transform(), 100, 0.5f), Style::EaseOut)->Play();
    UIAnimation* lidFade = Styled(UIAnimation::Alpha(giftTop, 0, 0.5f), Style::EaseOut);
    HideWhenFinished(lidFade);
    lidFade->Play();
    co_await WaitWhilePlaying(lidFade);

    // The contents rise out.
    giftContainer->GetNode().SetActive(true);
    Styled(UIAnimation::PositionY(&giftContainer->Transform(), 300, 0.5f), Style::EaseOut)->Play();
    UIAnimation* contentsFade = Styled(UIAnimation::Alpha(giftContainer, 0, 1, 0.5f), Style::EaseOut);
    contentsFade->startOnFirstFrame = true;
    contentsFade->Play();
    // The body starts to fade 0.15 seconds into the contents' 0.5 second rise, so its own 0.5
    // second fade ends last and waiting for it covers both.
    co_await host::WaitForSeconds{0.15f};

    // The body fades away.
    UIAnimation* bodyFade = Styled(UIAnimation::Alpha(giftBase, 0, 0.5f), Style::EaseOut);
    HideWhenFinished(bodyFade);
    bodyFade->Play();
    co_await WaitWhilePlaying(bodyFade);
}

void GiftBox::ResetUI() {
    // Tweens go first: one still running would overwrite the values restored below.
    for (host::CanvasGroup* part : {giftBase, giftContainer, giftTop})
        if (part != nullptr) UIAnimation::DestroyAllAnimations(&part->GetNode());
    UIAnimation::DestroyAllAnimations(&GetNode());

    // Scale and anchored position are relative to the parent, so the box returns to its slot
    // before they are written.
    GetNode().SetParent(originalParent.Get(), true);
    Transform().localScale = originalScale;
    Transform().anchoredPosition = {originalPosition.x, originalPosition.y};

    if (giftContainer != nullptr) {
        giftContainer->GetNode().SetActive(false);
        giftContainer->alpha = 1;
        giftContainer->Transform().anchoredPosition = {0, 0};
    }
    if (giftBase != nullptr) {
        giftBase->GetNode().SetActive(true);
        giftBase->alpha = 1;
    }
    if (giftTop != nullptr) {
        giftTop->GetNode().SetActive(true);
        giftTop->alpha = 1;
        giftTop->Transform().anchoredPosition = {0, 0};
    }
}

}  // namespace Larkspur::Tanglewire
