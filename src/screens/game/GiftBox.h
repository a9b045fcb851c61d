#pragma once
// GiftBox: the little box next to the gift progress bar. When a gift is earned it is moved into
// the popup's overlay and opened: it flies to the middle growing to full size, its lid lifts
// off, its contents rise out and its body fades away. ResetUI puts it back in its slot, closed.
#include "host/math/Vec.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/time/Curve.h"
#include "host/time/Routine.h"

namespace host {
class CanvasGroup;
class Node;
}  // namespace host

namespace Larkspur::Tanglewire {

class GiftBox : public host::Component {
public:
    // Set up with the scene.
    host::CanvasGroup* giftBase = nullptr;
    host::CanvasGroup* giftTop = nullptr;
    host::CanvasGroup* giftContainer = nullptr;                  // the contents, hidden until the box opens
    host::Curve animCurve = host::Curve::EaseInOut(0, 0, 1, 1);  // easing of the flight
    host::Vec2 openAt{0, 0};  // where in the overlay it flies to and opens, from its middle

    // Taken when the box comes alive: where ResetUI puts it back.
    host::Ref<host::Node> originalParent;
    host::Vec3 originalScale{1, 1, 1};
    host::Vec3 originalPosition{0, 0, 0};

    // The opening, about 2.65 seconds; run it to its end (it is owned by the box).
    host::Routine PlayOpenAnimation();
    void ResetUI();

protected:
    void Awake() override;
};

}  // namespace Larkspur::Tanglewire
