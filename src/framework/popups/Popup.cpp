/*
 * Ties a popup's state changes to its animations. Show starts a fade or a zoom whose finish
 * handler moves Showing to Shown; Hide reports to the stored callback, then fades out, and that
 * fade's finish handler sets Hidden and switches the node off. The handlers hold a weak host::Ref,
 * so an animation that outlives its popup does nothing.
 */
#include "framework/popups/Popup.h"

#include <utility>

#include "framework/animation/Motion.h"
#include "framework/animation/UIAnimation.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

void Popup::Initialize() {
    GetNode().SetActive(false);
    CG()->alpha = 0;
    state_ = State::Hidden;
}

bool Popup::Show(const std::vector<std::any>& inData, PopupClosed callback) {
    if (state_ != State::Hidden) return false;
    // Set before the node is activated, so a second Show made from code that activation runs is
    // refused.
    state_ = State::Showing;
    callback_ = std::move(callback);
    GetNode().SetActive(true);
    if (animType == AnimType::Zoom && animContainer != nullptr && !Motion::Reduced()) {
        StartZoomIn();
    } else {
        if (animType == AnimType::Zoom && animContainer == nullptr)
            host::Log::Warning("[Popup] " + GetNode().Name() +
                               " zooms but has no animContainer; fading instead");
        StartFadeIn();
    }
    OnShowing(inData);
    return true;
}

// The empty callback replaces the one from an earlier Show, so Hide reports to nobody.
void Popup::Show() {
    Show({}, nullptr);
}

void Popup::StartFadeIn() {
    UIAnimation* fade = UIAnimation::Alpha(CG(), 0, 1, animDuration);
    fade->startOnFirstFrame = true;
    fade->style = UIAnimation::Style::Linear;
    host::Ref<Popup> self(this);
    fade->OnAnimationFinished.Add([self](host::Node*) {
        if (self) self->SetShown();
    });
    fade->Play();
}

void Popup::StartZoomIn() {
    UIAnimation* fade = UIAnimation::Alpha(CG(), 0, 1, animDuration);
    fade->startOnFirstFrame = true;
    fade->style = UIAnimation::Style::EaseOut;
    fade->Play();

    UIAnimation* scaleX = UIAnimation::ScaleX(animContainer, 0, 1, animDuration);
    scaleX->style = UIAnimation::Style::Custom;
    scaleX->animationCurve = animCurve;
    scaleX->startOnFirstFrame = true;
    scaleX->Play();

    UIAnimation* scaleY = UIAnimation::ScaleY(animContainer, 0, 1, animDuration);
    scaleY->style = UIAnimation::Style::Custom;
    scaleY->animationCurve = animCurve;
    scaleY->startOnFirstFrame = true;
    host::Ref<Popup> self(this);
    // One handler is enough, as the three animations get the same duration.
    scaleY->OnAnimationFinished.Add([self](host::Node*) {
        if (self) self->SetShown();
    });
    scaleY->Play();
}

void Popup::SetShown() {
    // Only the show animation sets this; a hide has removed it before it could finish.
    if (state_ == State::Showing) state_ = State::Shown;
}

void Popup::Hide(bool cancelled, std::vector<std::any> outData) {
    if (state_ == State::Hidden || state_ == State::Hidding) return;
    if (state_ == State::Showing) {
        // The panel keeps the scale it reached; the alpha is set anew by the fade-out.
        UIAnimation::DestroyAllAnimations(&GetNode());
        // The scale animations belong to the panel's node, not the popup's, so they need a call of
        // their own or they would go on scaling during the fade-out.
        if (animContainer != nullptr) UIAnimation::DestroyAllAnimations(&animContainer->GetNode());
    }
    // Comes before the callback, so a Hide made from inside it returns at once and a Show of this
    // popup is refused until the fade-out has ended.
    state_ = State::Hidding;
    if (callback_) {
        // A copy: the callback may open this popup's neighbours or even replace ours.
        PopupClosed callback = callback_;
        callback(cancelled, std::move(outData));
    }

    UIAnimation* fade = UIAnimation::Alpha(CG(), 1, 0, animDuration);
    fade->startOnFirstFrame = true;
    fade->style = UIAnimation::Style::EaseOut;
    host::Ref<Popup> self(this);
    fade->OnAnimationFinished.Add([self](host::Node*) {
        if (!self) return;
        self->state_ = State::Hidden;
        self->GetNode().SetActive(false);
    });
    fade->Play();

    OnHiding();
    // Exists is tested first because Instance would search the scene and log a warning when there
    // is no manager.
    if (PopupManager::Exists()) PopupManager::Instance()->OnPopupHiding(this);
}

void Popup::Hide(bool cancelled) {
    Hide(cancelled, {});
}

void Popup::HideWithAction(std::string action) {
    Hide(false, {std::any(std::move(action))});
}

void Popup::OnShowing(const std::vector<std::any>&) {}

void Popup::OnHiding() {}

}  // namespace Larkspur
