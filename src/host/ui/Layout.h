#pragma once
// Automatic layout: a vertical stack of children, per-child size hints, and a fitter that sizes
// a node to its stack. Layout runs every frame (LateUpdate) and on demand with
// LayoutRebuilder::ForceRebuildLayoutImmediate, which code calls when it needs positions at once.
#include "host/scene/Component.h"
#include "host/ui/Text.h"

namespace host {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Size hints for a child of a layout group; negative values mean "not set".
class LayoutElement : public Component {
public:
    float minHeight = -1;
    float preferredHeight = -1;
    float minWidth = -1;
    float preferredWidth = -1;
    bool ignoreLayout = false;
};

class VerticalLayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    // Places the active children top to bottom (anchors at the top left of this rectangle).
    void SetLayout();
    // Padding plus the heights of the active children plus the spacing between them.
    float PreferredHeight() const;

protected:
    void LateUpdate() override { SetLayout(); }
};

// Sizes its node's rectangle to the preferred size of the layout group on it or, on a node with
// a text and no group, to the height of the text at the width it has (at least a LayoutElement's
// minHeight there), so running text of any length keeps inside its box.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();

protected:
    void LateUpdate() override { Fit(); }
};

class LayoutRebuilder {
public:
    // Lays out the subtree under `rect` now: inner groups first, then fitters, then this node.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace host
