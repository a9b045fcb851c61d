/*
 * Finds or attaches the tween record for a property and drives it frame by frame. A factory fills
 * in a record through Obtain, but nothing moves until Play resolves the target, settles the start
 * value and sets isPlaying, at once or after the delay. Update then adds up frame time,
 * EasedProgress turns it into a fraction and Apply writes the blended value to the node. When a
 * run ends, Update calls Play again for a loop; otherwise it requests removal if destroyOnFinish
 * is set and invokes the finished callbacks.
 */
#include "framework/animation/UIAnimation.h"

#include <algorithm>
#include <utility>

#include "framework/animation/Easing.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {

// Supplies the type's name for the error log. The return after the switch covers a number outside
// the enum, which a fixed underlying type allows.
const char* TypeLabel(UIAnimation::Type type) {
    switch (type) {
        case UIAnimation::Type::PositionX:
            return "PositionX";
        case UIAnimation::Type::PositionY:
            return "PositionY";
        case UIAnimation::Type::ScaleX:
            return "ScaleX";
        case UIAnimation::Type::ScaleY:
            return "ScaleY";
        case UIAnimation::Type::RotationZ:
            return "RotationZ";
        case UIAnimation::Type::Width:
            return "Width";
        case UIAnimation::Type::Height:
            return "Height";
        case UIAnimation::Type::Color:
            return "Color";
        case UIAnimation::Type::Alpha:
            return "Alpha";
    }
    return "Unknown";
}

// Scale and rotation are left out: ReadValue and WriteValue reach them through the node's
// transform, so ResolveTarget has nothing to look up for them.
bool DrivesLayoutRect(UIAnimation::Type type) {
    using T = UIAnimation::Type;
    return type == T::PositionX || type == T::PositionY || type == T::Width || type == T::Height;
}

void LogMissingTarget(const char* factory) {
    host::Log::Error(std::string("[UIAnimation] ") + factory + " was given no target; no animation was made");
}

}  // namespace

// ---- lookup -------------------------------------------------------------------------------------

std::vector<UIAnimation*> UIAnimation::RecordsOf(const host::Node& node) {
    // Records whose removal is pending still count until the engine has removed them.
    std::vector<UIAnimation*> out;
    // The result is a separate list of borrowed pointers, so callers can act on the records
    // without walking the node's own component list.
    for (host::Component* c : node.ComponentList(true))
        if (auto* a = dynamic_cast<UIAnimation*>(c)) out.push_back(a);
    return out;
}

// Reusing the live record keeps a second factory call from adding a rival that writes the same
// property every frame. A record marked for removal is passed over, so a call made in that
// interval gets a new one beside it.
UIAnimation* UIAnimation::Obtain(host::Node& node, Type type, bool fromCurrent, float duration) {
    UIAnimation* record = nullptr;
    for (UIAnimation* a : RecordsOf(node)) {
        if (!a->isDestroyed && !a->IsDestroyPending() && a->type == type) {
            record = a;
            break;
        }
    }
    if (record == nullptr) {
        record = node.AddComponent<UIAnimation>();
        record->type = type;
    }
    record->useCurrentFrom = fromCurrent;
    record->duration = duration;
    // This holds for a reused design-time record too: after a factory call it is removed at the
    // end of its next run that does not loop.
    record->destroyOnFinish = true;
    return record;
}

// A null `from` means that Play reads the start value from the property. It is a pointer so that a
// real start value of 0 stays distinct from none, and it is read before returning, so it may point
// at a factory's own parameter.
UIAnimation* UIAnimation::MakeValue(host::RectTransform* rectT, Type type, const float* from, float to,
                                    float duration, const char* factory) {
    if (rectT == nullptr) {
        LogMissingTarget(factory);
        return nullptr;
    }
    UIAnimation* record = Obtain(rectT->GetNode(), type, from == nullptr, duration);
    if (from != nullptr) record->fromValue = *from;
    record->toValue = to;
    return record;
}

// ---- factories ----------------------------------------------------------------------------------

UIAnimation* UIAnimation::PositionX(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::PositionX, nullptr, to, duration, "PositionX");
}
UIAnimation* UIAnimation::PositionX(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::PositionX, &from, to, duration, "PositionX");
}

UIAnimation* UIAnimation::PositionY(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::PositionY, nullptr, to, duration, "PositionY");
}
UIAnimation* UIAnimation::PositionY(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::PositionY, &from, to, duration, "PositionY");
}

UIAnimation* UIAnimation::ScaleX(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::ScaleX, nullptr, to, duration, "ScaleX");
}
UIAnimation* UIAnimation::ScaleX(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::ScaleX, &from, to, duration, "ScaleX");
}

UIAnimation* UIAnimation::ScaleY(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::ScaleY, nullptr, to, duration, "ScaleY");
}
UIAnimation* UIAnimation::ScaleY(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::ScaleY, &from, to, duration, "ScaleY");
}

UIAnimation* UIAnimation::RotationZ(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::RotationZ, nullptr, to, duration, "RotationZ");
}
UIAnimation* UIAnimation::RotationZ(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::RotationZ, &from, to, duration, "RotationZ");
}

UIAnimation* UIAnimation::Width(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::Width, nullptr, to, duration, "Width");
}
UIAnimation* UIAnimation::Width(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::Width, &from, to, duration, "Width");
}

UIAnimation* UIAnimation::Height(host::RectTransform* rectT, float to, float duration) {
    return MakeValue(rectT, Type::Height, nullptr, to, duration, "Height");
}
UIAnimation* UIAnimation::Height(host::RectTransform* rectT, float from, float to, float duration) {
    return MakeValue(rectT, Type::Height, &from, to, duration, "Height");
}

UIAnimation* UIAnimation::Alpha(host::CanvasGroup* group, float to, float duration) {
    if (group == nullptr) {
        LogMissingTarget("Alpha");
        return nullptr;
    }
    UIAnimation* record = Obtain(group->GetNode(), Type::Alpha, true, duration);
    record->toValue = to;
    return record;
}

UIAnimation* UIAnimation::Alpha(host::CanvasGroup* group, float from, float to, float duration) {
    // The shorter form checks for null and sets the record to start from the current value; the
    // two assignments below override that choice.
    UIAnimation* record = Alpha(group, to, duration);
    if (record == nullptr) return nullptr;
    record->useCurrentFrom = false;
    record->fromValue = from;
    return record;
}

UIAnimation* UIAnimation::Color(host::Graphic* graphic, host::Color to, float duration) {
    if (graphic == nullptr) {
        LogMissingTarget("Color");
        return nullptr;
    }
    UIAnimation* record = Obtain(graphic->GetNode(), Type::Color, true, duration);
    record->toColor = to;
    return record;
}

UIAnimation* UIAnimation::Color(host::Graphic* graphic, host::Color from, host::Color to, float duration) {
    UIAnimation* record = Color(graphic, to, duration);
    if (record == nullptr) return nullptr;
    record->useCurrentFrom = false;
    record->fromColor = from;
    return record;
}

void UIAnimation::SwapText(host::Text* text, std::string newText, float duration) {
    if (text == nullptr) {
        LogMissingTarget("SwapText");
        return;
    }
    // Both halves use the colour read now, so a swap interrupting another still ends opaque.
    const host::Color c = text->color;
    const float half = duration * 0.5f;
    UIAnimation* fadeOut = Color(text, c.WithAlpha(1), c.WithAlpha(0), half);
    // The text was checked above, so Color returns a record here and needs no null test.
    fadeOut->style = Style::EaseOut;
    // The text may be destroyed while it fades out, so the callback holds a Ref and gives up when
    // that yields null.
    host::Ref<host::Text> target(text);
    fadeOut->OnAnimationFinished.Add([target, newText = std::move(newText), c, half](host::Node*) {
        host::Text* t = target.Get();
        if (t == nullptr) return;
        t->text = newText;
        // The fade-out record is already marked for removal when this runs, so Color cannot hand
        // it back for the second half. With a duration of 0.4, each half lasts 0.2 seconds.
        UIAnimation* fadeIn = Color(t, c.WithAlpha(0), c.WithAlpha(1), half);
        fadeIn->style = Style::EaseOut;
        fadeIn->Play();
    });
    fadeOut->Play();
}

// ---- group operations ---------------------------------------------------------------------------

void UIAnimation::PlayAllById(host::Node* object, std::string_view id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Play();
}

void UIAnimation::StopAllById(host::Node* object, std::string_view id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Stop();
}

UIAnimation* UIAnimation::GetAnimation(host::Node* object, Type type) {
    if (object == nullptr) return nullptr;
    for (UIAnimation* a : RecordsOf(*object))
        if (a->type == type) return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(host::Node* object, std::string_view id) {
    std::vector<UIAnimation*> out;
    if (object == nullptr) return out;
    for (UIAnimation* a : RecordsOf(*object))
        if (a->id == id) out.push_back(a);
    return out;
}

void UIAnimation::DestroyAllAnimations(host::Node* object) {
    if (object == nullptr) return;
    // This ends the tweens without invoking their finished callbacks. Records already marked are
    // ignored by RequestRemoval, so a repeated call does no more.
    for (UIAnimation* a : RecordsOf(*object)) a->RequestRemoval();
}

// ---- the record ---------------------------------------------------------------------------------

bool UIAnimation::ResolveTarget() {
    host::Node& node = GetNode();
    const char* missing = nullptr;
    if (DrivesLayoutRect(type)) {
        rectT = &node.Transform();
    } else if (type == Type::Color) {
        graphic = node.GetComponent<host::Graphic>();
        if (!graphic) missing = "Graphic";
    } else if (type == Type::Alpha) {
        alphaGroup = node.GetComponent<host::CanvasGroup>();
        if (!alphaGroup) missing = "CanvasGroup";
    }
    // Transform properties need no extra component, so only colour and alpha can fail here.
    if (missing == nullptr) return true;
    host::Log::Error(std::string("[UIAnimation] Cannot play ") + TypeLabel(type) +
                     " animation: the object '" + node.Name() + "' has no " + missing + " component");
    return false;
}

void UIAnimation::Play() {
    // This must come first: the start value below is read through the references it resolves, and
    // a failure returns before the values or the run state change.
    if (!ResolveTarget()) return;
    // The start is captured at the call, so with a delay it is the property's value before the
    // wait, not after it.
    if (useCurrentFrom) {
        if (type == Type::Color)
            fromColor = graphic->color;
        else
            fromValue = ReadValue();
    }
    // Without this setting the property keeps its old value until the first Update of the run, and
    // so through the whole delay.
    if (startOnFirstFrame) {
        // The value for time 0; with no duration that is already the end value.
        Apply(EasedProgress(0));
    }
    if (startDelay > 0) {
        // The current run, if any, goes on with the new values until the delay fires.
        StartRoutine(DelayedStart(startDelay));
        return;
    }
    // Rewinding here means that Play on a record already running starts it over.
    elapsedTime = 0;
    isPlaying = true;
}

host::Routine UIAnimation::DelayedStart(float delay) {
    co_await host::WaitForSeconds{delay};
    // RequestRemoval also stops waiting routines; this check keeps a marked record from starting
    // if one resumes all the same.
    if (isDestroyed) co_return;
    elapsedTime = 0;
    isPlaying = true;
}

void UIAnimation::Stop() {
    isPlaying = false;
}

void UIAnimation::Start() {
    if (playOnStart) Play();
}

void UIAnimation::Update() {
    if (!isPlaying) return;
    host::FrameRequests::Next();  // a resting loop must not sleep through a delay or the last step
    elapsedTime += host::Time::DeltaTime();
    // The step that passes the end is evaluated at progress 1: with a duration of 0.5 and 0.52
    // elapsed, EasedProgress uses 0.5.
    Apply(EasedProgress(elapsedTime));
    if (elapsedTime < duration) return;

    // Cleared before the loop calls Play, so a loop with a delay rests at its last value until the
    // delay fires.
    isPlaying = false;
    if (loopType == LoopType::Repeat || loopType == LoopType::Reverse) {
        if (loopType == LoopType::Reverse) {
            // Play must keep the swapped start instead of reading the property. A run from 0 to 10
            // is followed by 10 to 0, then 0 to 10 again; both pairs are swapped, so colours work
            // the same way.
            useCurrentFrom = false;
            std::swap(fromValue, toValue);
            std::swap(fromColor, toColor);
        }
        Play();
        // A looping run leaves here, so it neither requests removal nor invokes the finished
        // callbacks.
        return;
    }
    // Removal first, so a finished callback that tweens this property again gets a fresh record.
    if (destroyOnFinish) RequestRemoval();
    if (!OnAnimationFinished.Empty()) {
        // A snapshot: callbacks that the callbacks add belong to the next run.
        const auto finished = OnAnimationFinished;
        // Comes last because a callback may play this same record again, and nothing after it may
        // disturb that new run.
        finished.Invoke(&GetNode());
    }
}

float UIAnimation::EasedProgress(float elapsed) const {
    // A duration of 0 or less counts as finished, which also avoids dividing by zero. For 2
    // seconds, 0.5 elapsed gives 0.25 and 3 elapsed gives 1.
    const float p = duration <= 0 ? 1.0f : std::min(elapsed, duration) / duration;
    switch (style) {
        case Style::Linear:
            return p;
        // At progress 0.5, EaseIn gives 0.125 and EaseOut gives 0.875.
        case Style::EaseIn:
            return EaseIn(p);
        case Style::EaseOut:
            return EaseOut(p);
        case Style::Custom:
            return animationCurve.Evaluate(p);
    }
    // Reached only by a style number outside the enum, which then runs as linear.
    return p;
}

void UIAnimation::Apply(float eased) {
    if (type == Type::Color) {
        // Colours never overshoot: channels outside 0..1 mean nothing.
        if (host::Graphic* g = graphic.Get())
            g->color = host::Color::Lerp(fromColor, toColor, std::clamp(eased, 0.0f, 1.0f));
        return;
    }
    // There is no clamp here, so a custom curve can overshoot: from 0 to 100, an eased value of
    // 1.1 writes 110.
    WriteValue(fromValue + (toValue - fromValue) * eased);
}

// Must stay a mirror of WriteValue: if a type read one field and wrote another, a tween from the
// current value would jump on its first step.
float UIAnimation::ReadValue() const {
    const host::RectTransform& t = GetNode().Transform();
    switch (type) {
        case Type::PositionX:
            return t.anchoredPosition.x;
        case Type::PositionY:
            return t.anchoredPosition.y;
        case Type::ScaleX:
            return t.localScale.x;
        case Type::ScaleY:
            return t.localScale.y;
        case Type::RotationZ:
            return t.localEulerAngles.z;
        case Type::Width:
            return t.sizeDelta.x;
        case Type::Height:
            return t.sizeDelta.y;
        case Type::Alpha:
            // Play calls this after ResolveTarget has found the group; 0 is only the fallback for
            // an empty reference.
            return alphaGroup ? alphaGroup->alpha : 0.0f;
        case Type::Color:
            break;
    }
    return 0;
}

void UIAnimation::WriteValue(float value) {
    host::RectTransform& t = GetNode().Transform();
    switch (type) {
        case Type::PositionX:
            t.anchoredPosition.x = value;
            break;
        case Type::PositionY:
            t.anchoredPosition.y = value;
            break;
        case Type::ScaleX:
            t.localScale.x = value;
            break;
        case Type::ScaleY:
            t.localScale.y = value;
            break;
        case Type::RotationZ:
            t.localEulerAngles.z = value;
            break;
        case Type::Width:
            t.sizeDelta.x = value;
            break;
        case Type::Height:
            t.sizeDelta.y = value;
            break;
        case Type::Alpha:
            // The group can go away in mid-run; the write is then skipped while the run still
            // counts on to its end.
            if (host::CanvasGroup* g = alphaGroup.Get()) g->alpha = value;
            break;
        // Apply writes colours itself and returns early, so this case only completes the switch.
        case Type::Color:
            break;
    }
}

void UIAnimation::RequestRemoval() {
    if (isDestroyed) return;
    // Set before the engine removes anything, so that Obtain passes over the record from this
    // moment and a second request returns above.
    isDestroyed = true;
    StopAllRoutines();  // a waiting delayed start goes with the record
    GetScene().Destroy(this);
}

}  // namespace Larkspur
