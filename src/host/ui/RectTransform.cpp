/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and affine maps, and
 * solves back for those fields when a caller sets an edge, a size or a world position. Nothing is
 * cached: a rectangle depends on the parent's, so a query climbs through ParentRect up to the
 * root, which is laid out in the display. RectIn and LocalToParentIn take a known parent rectangle
 * and so skip that climb.
 */
#include "host/ui/RectTransform.h"

#include "host/platform/Display.h"
#include "host/scene/Node.h"

namespace host {

Rect RectTransform::ParentRect() const {
    if (Node* parent = node_->Parent()) return parent->Transform().GetRect();
    return Rect(0, 0, static_cast<float>(Display::Width()), static_cast<float>(Display::Height()));
}

Vec2 RectTransform::Size() const {
    Vec2 parent = ParentRect().Size();
    return (anchorMax - anchorMin).Scaled(parent) + sizeDelta;
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // Anchors 0.25 to 0.75 in a parent 400 wide with a size delta of 20 give 200 + 20 = 220; a
    // pivot of 0.5 then puts the left edge at -110.
    Vec2 size = (anchorMax - anchorMin).Scaled(parentRect.Size()) + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Vec2 RectTransform::OffsetMin() const {
    return anchoredPosition - sizeDelta.Scaled(pivot);
}
Vec2 RectTransform::OffsetMax() const {
    return anchoredPosition + sizeDelta.Scaled(Vec2(1, 1) - pivot);
}

// The opposite corner stays put, because the pivot shift cancels the size change there. With size
// 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives size 80 and position 10,
// so the maximum is still 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset.Scaled(Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset.Scaled(pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parent = ParentRect().Size();
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.y;
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotFraction, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    anchoredPosition = position;
    sizeDelta = size;
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot's fraction of the way between the anchors; full stretch with pivot 0.5 gives the
    // parent's centre.
    Vec2 frac = anchorMin + (anchorMax - anchorMin).Scaled(pivot);
    return parentRect.Min() + frac.Scaled(parentRect.Size());
}

Affine RectTransform::LocalToParent() const {
    return LocalToParentIn(ParentRect());
}

Affine RectTransform::LocalToParentIn(const Rect& parentRect) const {
    Vec2 t = AnchorReference(parentRect) + anchoredPosition;
    return Affine::TRS(t, localEulerAngles.z, localScale.x, localScale.y);
}

Affine RectTransform::LocalToWorld() const {
    Affine m = LocalToParent();
    // Each ancestor multiplies from the left, so the node's own map applies first and the root's
    // last.
    for (Node* p = node_->Parent(); p != nullptr; p = p->Parent()) m = p->Transform().LocalToParent() * m;
    return m;
}

void RectTransform::SetPosition(Vec2 world) {
    Vec2 inParent = world;
    if (Node* parent = node_->Parent()) inParent = parent->Transform().InverseTransformPoint(world);
    anchoredPosition = inParent - AnchorReference(ParentRect());
}

void RectTransform::GetWorldCorners(Vec2 corners[4]) const {
    Rect r = GetRect();
    Affine m = LocalToWorld();
    corners[0] = m.Apply({r.xMin(), r.yMin()});
    corners[1] = m.Apply({r.xMin(), r.yMax()});
    corners[2] = m.Apply({r.xMax(), r.yMax()});
    corners[3] = m.Apply({r.xMax(), r.yMin()});
}

Rect RectTransform::WorldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    Affine m = LocalToWorld();
    // A zero scale anywhere up the chain flattens the map, which then has no inverse; local is
    // left untouched.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

// Reads the parent the node has now, so the world map must be taken before the change and passed
// in after it. Anchors and size delta stay, so a stretched node can still change size.
void RectTransform::KeepWorld(const Affine& world) {
    Affine parentWorld;
    if (Node* parent = node_->Parent()) parentWorld = parent->Transform().LocalToWorld();
    Affine local = parentWorld.Inverse() * world;
    float sx = local.ScaleX(), sy = local.ScaleY();
    // A mirrored map keeps its sign on y.
    if (local.Determinant() < 0) sy = -sy;
    localScale = {sx, sy, localScale.z};
    localEulerAngles.z = local.RotationDegrees();
    anchoredPosition = Vec2(local.tx, local.ty) - AnchorReference(ParentRect());
}

}  // namespace host
