#pragma once
// UIComponent: base of the framework's interface components. It offers the node's layout
// rectangle, a group-alpha component made on first use, and three canned effects (shake, pulse,
// twist) built on UIAnimation. Starting an effect cancels a running effect of the same kind.
#include "host/math/Vec.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/time/Routine.h"

namespace host {
class CanvasGroup;
}

namespace Larkspur {

class UIComponent : public host::Component {
public:
    // Every node carries a layout rectangle, so this is never null while the component lives.
    host::RectTransform* RectT() const;
    // The node's group-alpha component, added when it has none; cached.
    host::CanvasGroup* CG();

    // Moves x to origX -/+ shakeForce alternately, shakeAmount times, then back to origX.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    // Scales up to origScale * pulseForce and back, pulseAmount times.
    void Pulse(host::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    // Rocks the z angle (degrees) between -twistForce and +twistForce, then back to 0.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

protected:
    // Handles of the running effects; empty when none runs.
    host::RoutineHandle shakeRoutine_;
    host::RoutineHandle pulseRoutine_;
    host::RoutineHandle twistRoutine_;
    host::Ref<host::CanvasGroup> alphaGroup_;

private:
    host::Routine ShakeRoutine(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    host::Routine PulseRoutine(host::Vec2 origScale, int pulseAmount, float pulseForce,
                               float pulseAnimDuration);
    host::Routine TwistRoutine(int twistAmount, float twistForce, float twistAnimDuration);
    // Starts an effect in place of the one in `slot`; the slot stays empty if it ended at once.
    void Restart(host::RoutineHandle& slot, host::Routine routine);
};

}  // namespace Larkspur
