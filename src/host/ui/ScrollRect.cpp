/*
 * Moves a content rectangle inside a view in answer to drags, wheel steps and time. Drag handlers
 * place the content directly from the pointer; LateUpdate takes over after release, gliding by
 * velocity or springing back to the bounds. Both rely on CalculateOffset, which gives the shift
 * that would bring the content back over the view. LateUpdate also measures the drag's velocity
 * against the position stored by NotifyIfChanged on the previous frame, so that call has to come
 * last.
 */
#include "host/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {
// Softens a pull beyond the edge: the result grows ever more slowly and stays below viewSize. A
// pull of 100 in a view of 100 gives 100 * (1 - 1 / 1.55), about 35.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward a target (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e to the power -x, which keeps the step stable for long frames. From 0 towards
    // 100 at rest, with smoothTime 0.1 and dt 0.016, x is 0.32, this is about 0.726 and the output
    // about 4.1.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Reaching or passing the target ends the motion there with no velocity, so the spring does
    // not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

RectTransform& ScrollRect::View() const {
    return viewport != nullptr ? *viewport : GetNode().Transform();
}

Rect ScrollRect::ViewBounds() const {
    return View().GetRect();
}

// Takes the corners through world space into the view's, so content and view may differ in scale
// or rotation; the result is the upright box round them.
Rect ScrollRect::ContentBounds() const {
    if (content == nullptr) return {};
    Vec2 corners[4];
    content->GetWorldCorners(corners);
    Affine toView = View().WorldToLocal();
    Vec2 mn = toView.Apply(corners[0]), mx = mn;
    for (auto& c : corners) {
        Vec2 p = toView.Apply(c);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || content == nullptr) return offset;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    Vec2 mn = bounds.Min() + delta, mx = bounds.Max() + delta;
    // Content smaller than the view is treated as view-sized around its pivot.
    auto grow = [&](float& lo, float& hi, float viewSize, float pivot) {
        float size = hi - lo;
        // Content 60 high in a view of 100 with pivot 1 grows by 40 downwards only, so it comes to
        // rest at the top. Once grown, it cannot leave a real gap at both edges.
        if (size < viewSize) {
            float diff = viewSize - size;
            lo -= diff * pivot;
            hi += diff * (1 - pivot);
        }
    };
    grow(mn.x, mx.x, view.width, content->pivot.x);
    grow(mn.y, mx.y, view.height, content->pivot.y);
    if (horizontal) {
        float minOffset = view.xMin() - mn.x, maxOffset = view.xMax() - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.yMin() - mn.y, maxOffset = view.yMax() - mx.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    if (content == nullptr) return;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

// Runs on the press itself, so touching gliding content stops it before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content == nullptr) return;
    // The start is taken where the drag was recognised, not where the press was, so the content
    // does not jump by the drag threshold.
    View().ScreenPointToLocalPoint(e.position, pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || content == nullptr) return;
    Vec2 local;
    if (!View().ScreenPointToLocalPoint(e.position, local)) return;
    // Worked out from the start of the drag rather than added up per event, so content held at an
    // edge meets the pointer again when it returns.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // Puts the content exactly at the edge; the elastic case then lets part of the overshoot back
    // in. In a view of 100, a pull 100 too far ends about 35 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// Leaves velocity as LateUpdate last measured it, which is what the glide starts from.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content == nullptr || dragging_) return;
    // Later content comes from below (vertical) or from the right (horizontal); a view that
    // scrolls one way only takes the wheel's main axis for it.
    Vec2 step = e.scrollDelta;
    if (horizontal && !vertical && step.x == 0) step = {step.y, 0};
    Vec2 delta{-step.x * scrollSensitivity, step.y * scrollSensitivity};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // A step along a locked axis ends here, without stopping a glide in progress.
    if (delta.x == 0 && delta.y == 0) return;
    StopMovement();
    Vec2 position = content->anchoredPosition + delta;
    // Applies to elastic views too, so the wheel does not overshoot: with 40 units left, a step of
    // 160 gets a correction of -120.
    if (movementType != MovementType::Unrestricted) position += CalculateOffset(delta);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    if (content == nullptr) return;
    float dt = Time::DeltaTime();
    Vec2 offset = CalculateOffset({});
    // With dt at zero nothing moves, which also keeps the velocity division below from dividing by
    // zero.
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 position = content->anchoredPosition;
        auto axis = [&](float& pos, float& vel, float off, bool enabled) {
            if (!enabled) {
                vel = 0;
                return;
            }
            // Out of bounds the spring takes precedence and works even with inertia off.
            if (movementType == MovementType::Elastic && off != 0) {
                pos = SmoothDamp(pos, pos + off, vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a velocity of
                // 1000 falls to 135 after one second however many frames that takes.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        };
        axis(position.x, velocity.x, offset.x, horizontal);
        axis(position.y, velocity.y, offset.y, vertical);
        if (movementType == MovementType::Clamped) {
            Vec2 o = CalculateOffset(position - content->anchoredPosition);
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 newVelocity = (content->anchoredPosition - prevPosition_) / dt;
        // Blends towards the latest speed, by a fifth at dt 0.02 and fully from 0.1 up. Holding
        // the pointer still before letting go therefore lets the velocity fade.
        velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    NotifyIfChanged();
}

// Change notifications come from the frame update only, once per frame, like the velocity.
void ScrollRect::NotifyIfChanged() {
    if (content == nullptr) return;
    Rect cb = ContentBounds(), vb = ViewBounds();
    Vec2 pos = content->anchoredPosition;
    bool changed =
        !hasPrev_ || !(cb == prevContentBounds_) || !(vb == prevViewBounds_) || !(pos == prevPosition_);
    // Stored before the callback, so a move made by a listener counts as a change on the next
    // frame. The first call only records and notifies nobody.
    prevContentBounds_ = cb;
    prevViewBounds_ = vb;
    prevPosition_ = pos;
    if (changed && hasPrev_) onValueChanged.Invoke(NormalizedPosition());
    hasPrev_ = true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Rect cb = ContentBounds(), vb = ViewBounds();
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (cb.height <= vb.height) return vb.yMin() > cb.yMin() ? 1.0f : 0.0f;
    return (vb.yMin() - cb.yMin()) / (cb.height - vb.height);
}

// With content 300 high in a view of 100, 200 is hidden, and 0.25 puts the content's bottom 50
// below the view's. The value is not clamped, and the vertical flag is not consulted. Differences
// up to 0.01 are ignored and leave the velocity alone.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (content == nullptr) return;
    Rect cb = ContentBounds(), vb = ViewBounds();
    float hidden = cb.height - vb.height;
    float desiredMin = vb.yMin() - value * hidden;
    float delta = desiredMin - cb.yMin();
    if (std::fabs(delta) > 0.01f) {
        content->anchoredPosition.y += delta;
        velocity.y = 0;
    }
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Rect cb = ContentBounds(), vb = ViewBounds();
    if (cb.width <= vb.width) return vb.xMin() > cb.xMin() ? 1.0f : 0.0f;
    return (vb.xMin() - cb.xMin()) / (cb.width - vb.width);
}

// Here 0 shows the left end and 1 the right. Listeners hear of the move from the next LateUpdate,
// not from this call.
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (content == nullptr) return;
    Rect cb = ContentBounds(), vb = ViewBounds();
    float hidden = cb.width - vb.width;
    float desiredMin = vb.xMin() - value * hidden;
    float delta = desiredMin - cb.xMin();
    if (std::fabs(delta) > 0.01f) {
        content->anchoredPosition.x += delta;
        velocity.x = 0;
    }
}

}  // namespace host
