#pragma once
// The layout rectangle of a node, as interface toolkits define it: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), an anchored position (pivot offset from
// the anchor reference point, in the parent's units) and a size delta (size minus the anchors'
// span). World space is display pixels with the origin at the bottom left and y up; a root node
// is laid out in the display's rectangle. A Canvas root refits itself to the display.
#include "host/math/Affine.h"
#include "host/math/Rect.h"
#include "host/math/Vec.h"

namespace host {

class Node;

class RectTransform {
public:
    explicit RectTransform(Node& node) : node_(&node) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{0, 0, 0};  // degrees; only z turns a flat interface

    Node& GetNode() const { return *node_; }

    // The rectangle in local units, relative to the pivot.
    Rect GetRect() const;
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }

    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Handy set-ups used when building interfaces in code.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void StretchToParent();  // anchors (0,0)-(1,1), zero offsets
    void Place(Vec2 anchor, Vec2 pivotFraction, Vec2 position, Vec2 size);

    // The parent's rectangle in the parent's local units (the display for a root).
    Rect ParentRect() const;
    // Maps local points (origin at the pivot) into the parent's local space.
    Affine LocalToParent() const;
    // The same from a parent rectangle already known (a walk down the tree passes it along
    // instead of climbing back up for every node).
    Rect RectIn(const Rect& parentRect) const;
    Affine LocalToParentIn(const Rect& parentRect) const;
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

    // World position of the pivot.
    Vec2 Position() const { return TransformPoint({0, 0}); }
    void SetPosition(Vec2 world);
    // Bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec2 corners[4]) const;
    Rect WorldRect() const;

    // Screen point (pixels, origin bottom left) to a local point relative to the pivot.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;

    // Keeps the world placement while the parent changes (used by Node::SetParent).
    void KeepWorld(const Affine& world);

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    Node* node_;
};

}  // namespace host
