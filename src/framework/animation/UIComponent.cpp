/*
 * Runs the shake, pulse and twist effects as coroutines that start tweens step by step and wait
 * out their duration in between. Each public call builds its routine and hands it, with the
 * matching slot, to Restart, so effects of different kinds can overlap while a new one of the same
 * kind takes over. A routine that reaches its end empties its own slot.
 */
#include "framework/animation/UIComponent.h"

#include <utility>

#include "framework/animation/UIAnimation.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

host::RectTransform* UIComponent::RectT() const {
    return &Transform();
}

host::CanvasGroup* UIComponent::CG() {
    if (!alphaGroup_) {
        alphaGroup_ = GetComponent<host::CanvasGroup>();
        if (!alphaGroup_) alphaGroup_ = GetNode().AddComponent<host::CanvasGroup>();
    }
    return alphaGroup_.Get();
}

void UIComponent::Restart(host::RoutineHandle& slot, host::Routine routine) {
    if (slot) StopRoutine(slot);
    slot = {};
    host::RoutineHandle handle = StartRoutine(std::move(routine));
    // A routine with nothing to wait for has already ended and cleared the slot.
    if (GetScene().Routines().IsRunning(handle)) slot = handle;
}

void UIComponent::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
    Restart(shakeRoutine_, ShakeRoutine(origX, shakeAmount, shakeForce, shakeAnimDuration));
}

void UIComponent::Pulse(host::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
    Restart(pulseRoutine_, PulseRoutine(origScale, pulseAmount, pulseForce, pulseAnimDuration));
}

void UIComponent::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    Restart(twistRoutine_, TwistRoutine(twistAmount, twistForce, twistAnimDuration));
}

// Targets come from origX, not from the current position, so a shake that replaces a running one
// does not shift the rest point. With origX 100, force 10 and amount 3, x goes to 90, 110, 90 and
// then 100.
host::Routine UIComponent::ShakeRoutine(float origX, int shakeAmount, float shakeForce,
                                        float shakeAnimDuration) {
    for (int i = 0; i < shakeAmount; ++i) {
        const float to = i % 2 == 0 ? origX - shakeForce : origX + shakeForce;
        UIAnimation::PositionX(RectT(), to, shakeAnimDuration)->Play();
        co_await host::WaitForSeconds{shakeAnimDuration};
    }
    // The move home is not waited for.
    UIAnimation::PositionX(RectT(), origX, shakeAnimDuration)->Play();
    shakeRoutine_ = {};
}

host::Routine UIComponent::PulseRoutine(host::Vec2 origScale, int pulseAmount, float pulseForce,
                                        float pulseAnimDuration) {
    // A pulse is one leg out and one leg back, so a duration of 0.4 gives two legs of 0.2 seconds.
    const float half = pulseAnimDuration * 0.5f;
    for (int i = 0; i < pulseAmount; ++i) {
        UIAnimation::ScaleX(RectT(), origScale.x * pulseForce, half)->Play();
        UIAnimation::ScaleY(RectT(), origScale.y * pulseForce, half)->Play();
        co_await host::WaitForSeconds{half};
        UIAnimation::ScaleX(RectT(), origScale.x, half)->Play();
        UIAnimation::ScaleY(RectT(), origScale.y, half)->Play();
        co_await host::WaitForSeconds{half};
    }
    pulseRoutine_ = {};
}

host::Routine UIComponent::TwistRoutine(int twistAmount, float twistForce, float twistAnimDuration) {
    UIAnimation::RotationZ(RectT(), 0, -twistForce, twistAnimDuration)->Play();
    co_await host::WaitForSeconds{twistAnimDuration};
    float last = twistForce;
    for (int i = 0; i < twistAmount; ++i) {
        const float from = i % 2 == 0 ? -twistForce : twistForce;
        // Kept because the closing rotation starts where the final swing ended. With force 15 and
        // amount 2 the angle goes 0 to -15, -15 to 15, 15 to -15, and then from -15 to 0.
        last = -from;
        UIAnimation::RotationZ(RectT(), from, last, twistAnimDuration)->Play();
        co_await host::WaitForSeconds{twistAnimDuration};
    }
    UIAnimation::RotationZ(RectT(), last, 0, twistAnimDuration)->Play();
    twistRoutine_ = {};
}

}  // namespace Larkspur
