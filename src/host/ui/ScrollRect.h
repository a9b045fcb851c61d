#pragma once
// A scroll view: dragging moves the content inside the viewport; released, it glides with
// inertia and springs back inside its bounds (elastic) or stops at them (clamped). A wheel step
// moves it as a drag of scrollSensitivity content units would, and never past its bounds.
#include "host/math/Rect.h"
#include "host/scene/Callback.h"
#include "host/scene/Component.h"
#include "host/ui/PointerEvents.h"

namespace host {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    Vec2 velocity;                    // content units per second
    float scrollSensitivity = 160;    // content units per wheel notch
    Callback<Vec2> onValueChanged;    // normalized position

    // 0 at the bottom of the content, 1 at the top.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging_; }

    // Content bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& View() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void NotifyIfChanged();

    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
    Rect prevContentBounds_, prevViewBounds_;
    bool hasPrev_ = false;
};

}  // namespace host
