#pragma once
// Pointer event data and the handler interfaces a component implements to receive them.
// A press goes to the nearest node (from the hit element up) with a press handler; the release
// goes back to that node; a click is a press and a release whose nearest click handler is the
// same node; a drag goes to the nearest drag handler once the pointer moved past the threshold,
// and then the press is cancelled (no click), so dragging a list never clicks its rows. A wheel
// step goes to the nearest scroll handler under the pointer.
#include "host/math/Vec.h"
#include "host/scene/Ref.h"

namespace host {

class Node;

struct PointerEventData {
    int pointerId = 0;  // -1 is the mouse; touches have their own ids
    Vec2 position;      // pixels, origin bottom left
    Vec2 pressPosition;
    Vec2 delta;  // since the previous event of this pointer
    bool dragging = false;
    bool eligibleForClick = false;
    float dragThreshold = -1;  // pixels before a drag begins; negative: the router's own
    Ref<Node> pointerPress;    // node that took the press
    Ref<Node> pointerDrag;     // node that takes the drag
    Ref<Node> pointerClick;    // click handler found at the press
    Ref<Node> hit;             // element under the pointer at this event
    // Wheel and touchpad scrolling, in notches: y > 0 brings later content into view (the
    // content moves up, as a wheel turned toward the user does).
    Vec2 scrollDelta;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace host
