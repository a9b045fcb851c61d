/*
 * Measures and places vertical stacks of nodes, and sizes nodes to their stack or text.
 * PreferredHeight adds up the children without moving them; SetLayout measures them the same way
 * and writes their rectangles, and Fit writes the height of its own node. The results live in the
 * RectTransforms, so a pass reads what earlier passes wrote, and inner nodes have to be settled
 * before outer ones.
 */
#include "host/ui/Layout.h"

#include <algorithm>

#include "host/render/TextLayout.h"
#include "host/scene/Node.h"
#include "host/ui/Canvas.h"

namespace host {

namespace {
// PreferredHeight and SetLayout must both use this test: a child counted in one but not the other
// would shift the stack.
bool TakesPart(Node& child) {
    if (!child.ActiveSelf()) return false;
    auto* le = child.GetComponent<LayoutElement>();
    return le == nullptr || !le->ignoreLayout;
}

// The first hint that is set wins: preferred height, minimum height, then a nested group's own
// measure, which recurses. Zero counts as set. Without any of these the child keeps its current
// height.
float ChildHeight(Node& child, bool controlHeight) {
    if (controlHeight) {
        if (auto* le = child.GetComponent<LayoutElement>()) {
            if (le->preferredHeight >= 0) return le->preferredHeight;
            if (le->minHeight >= 0) return le->minHeight;
        }
        if (auto* group = child.GetComponent<VerticalLayoutGroup>()) return group->PreferredHeight();
    }
    return child.Transform().Height();
}

float ChildWidth(Node& child, bool controlWidth, float available, bool forceExpand) {
    if (controlWidth) {
        if (forceExpand) return available;
        if (auto* le = child.GetComponent<LayoutElement>()) {
            // A preferred width can narrow the child but not overflow the stack: 400 preferred
            // with 300 available gives 300.
            if (le->preferredWidth >= 0) return std::min(available, le->preferredWidth);
        }
        return available;
    }
    return child.Transform().Width();
}

float HorizontalFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Share of the spare height that SetLayout puts above the stack.
float VerticalFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}
// Laid out at the canvas's scale, as the text is drawn once its screen or popup has settled
// (a popup zooming in must not make its text wrap differently on the way).
float PreferredTextHeight(const Text& text, const RectTransform& rt) {
    const Canvas* canvas = FindCanvas(rt.GetNode());
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    if (scale <= 0) return rt.Height();
    // Wrapping is done in scaled units and the result divided back: a 200 unit wide box at scale
    // 1.5 wraps at 300, and a measured height of 90 becomes 60 units.
    const TextLayout layout =
        TextLayout::Build(text.text, text.color, TextStyle::For(text, scale), {rt.Width() * scale, 1e6f});
    return layout.size.y / scale;
}
}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
    float total = padding.top + padding.bottom;
    int n = 0;
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {  // by index: runs every frame, no list copy
        Node* child = node.Child(i);
        if (!TakesPart(*child)) continue;
        total += ChildHeight(*child, childControlHeight);
        ++n;
    }
    // Three children have two gaps; an empty stack is just its padding.
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    return total;
}

void VerticalLayoutGroup::SetLayout() {
    RectTransform& self = GetNode().Transform();
    Vec2 size = self.Size();
    float available = size.x - padding.left - padding.right;
    float used = PreferredHeight();
    // With 500 units of height and 300 used, a middle alignment moves the stack down by 100. A
    // stack that is too tall has no spare height, so it starts at the top padding and runs over
    // the bottom.
    float y = padding.top + std::max(0.0f, size.y - used) * VerticalFraction(childAlignment);
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!TakesPart(*child)) continue;
        RectTransform& rt = child->Transform();
        float h = ChildHeight(*child, childControlHeight);
        float w = ChildWidth(*child, childControlWidth, available, childForceExpandWidth);
        float x = padding.left + (available - w) * HorizontalFraction(childAlignment);
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = {w, h};
        // y counts down from the top while anchored positions count up, hence the minus. The pivot
        // is what gets placed: y 10, height 40 and pivot 0.5 give -30.
        rt.anchoredPosition = {x + w * rt.pivot.x, -(y + h * (1 - rt.pivot.y))};
        y += h + spacing;
    }
}

void ContentSizeFitter::Fit() {
    if (verticalFit != FitMode::PreferredSize) return;
    RectTransform& rt = GetNode().Transform();
    if (auto* group = GetNode().GetComponent<VerticalLayoutGroup>()) {
        rt.SetSizeWithCurrentAnchors(1, group->PreferredHeight());
    } else if (auto* text = GetNode().GetComponent<Text>()) {
        // The height depends on the node's current width, so that width has to be final before
        // this runs.
        float height = PreferredTextHeight(*text, rt);
        if (auto* le = GetNode().GetComponent<LayoutElement>(); le != nullptr && le->minHeight >= 0)
            height = std::max(height, le->minHeight);
        rt.SetSizeWithCurrentAnchors(1, height);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Node& node = rect.GetNode();
    // Children first, since this node's height is summed from theirs. The fitter then runs before
    // SetLayout, which aligns the stack within the node's new height.
    for (Node* child : node.Children()) ForceRebuildLayoutImmediate(child->Transform());
    if (auto* fitter = node.GetComponent<ContentSizeFitter>()) fitter->Fit();
    if (auto* group = node.GetComponent<VerticalLayoutGroup>()) group->SetLayout();
}

}  // namespace host
