/*
 * Lays a popup panel out as one column and, when that is too tall for the parent, as two.
 * LateUpdate restores the built width, lets the stack measure the rows and compares the result
 * with the room left by margins and banner. Only a split panel has its rows placed by hand; Place
 * then shifts the panel in either case. The work starts from the built width and position, so
 * frames do not build on one another.
 */
#include "framework/popups/PopupColumns.h"

#include <algorithm>
#include <vector>

#include "framework/widgets/BannerInsets.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

namespace {

bool TakesPart(const host::Node& child) {
    if (!child.ActiveSelf()) return false;
    const auto* element = child.GetComponent<host::LayoutElement>();
    return element == nullptr || !element->ignoreLayout;
}

bool HoldsButton(const host::Node& node) {
    if (node.GetComponent<host::Button>() != nullptr) return true;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (HoldsButton(*node.Child(i))) return true;
    return false;
}

}  // namespace

void PopupColumns::LateUpdate() {
    host::Node& node = GetNode();
    auto* stack = node.GetComponent<host::VerticalLayoutGroup>();
    const host::Node* parent = node.Parent();
    if (stack == nullptr || parent == nullptr) return;
    host::RectTransform& panel = node.Transform();
    // The first run records the built width and position; later ones must not, since the panel may
    // by then be widened or shifted.
    if (builtWidth_ < 0) {
        builtWidth_ = panel.Width();
        builtY_ = panel.anchoredPosition.y;
    }

    // Laid out as one column first: the rows take their heights at the column's width.
    panel.SetSizeWithCurrentAnchors(0, builtWidth_);
    stack->SetLayout();
    // Used to turn the banner's pixels into canvas units: 150 pixels at a scale of 1.5 take 100
    // units.
    const float canvasScale = host::FindCanvas(node) != nullptr ? host::FindCanvas(node)->ScaleFactor() : 1;
    const BannerInsets* banner = BannerInsets::Current();
    const float bannerHeight = banner != nullptr && banner->AreBannerAdsEnabled() && banner->IsBannerReady()
                                   ? banner->GetBannerHeightInPixels() / canvasScale
                                   : 0;
    const float bannerSign = banner != nullptr && banner->IsBannerAtTop() ? -1.0f : 1.0f;
    const float room = parent->Transform().Height() - 2 * kMargin - bannerHeight;
    twoColumns_ = false;
    if (stack->PreferredHeight() <= room) {
        panel.SetSizeWithCurrentAnchors(1, stack->PreferredHeight());
        Place(stack->PreferredHeight(), bannerHeight, bannerSign);
        return;
    }

    std::vector<host::Node*> columns[2];
    bool reached = false;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        host::Node* child = node.Child(i);
        reached = reached || (secondColumnFrom != nullptr ? child == secondColumnFrom : HoldsButton(*child));
        if (!TakesPart(*child)) continue;
        // A button in the very first row does not split the panel, since the left column would be
        // empty; the next row then starts the right one. Title, body, OK, Cancel become title and
        // body on the left, OK and Cancel on the right.
        if (reached && !columns[0].empty()) twoColumns_ = true;
        columns[twoColumns_ ? 1 : 0].push_back(child);
    }
    if (!twoColumns_) {
        Place(stack->PreferredHeight(), bannerHeight, bannerSign);
        return;
    }

    const host::Padding& pad = stack->padding;
    const float columnWidth = builtWidth_ - pad.left - pad.right;
    float heights[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        for (const host::Node* child : columns[c]) heights[c] += child->Transform().Height();
        // Neither column is empty here, so size() - 1 cannot wrap round: the row that sets
        // twoColumns_ is itself put in the second.
        heights[c] += stack->spacing * static_cast<float>(columns[c].size() - 1);
    }
    const float tallest = std::max(heights[0], heights[1]);
    panel.SetSizeWithCurrentAnchors(0, builtWidth_ + kColumnGap + columnWidth);
    panel.SetSizeWithCurrentAnchors(1, pad.top + tallest + pad.bottom);
    Place(pad.top + tallest + pad.bottom, bannerHeight, bannerSign);
    for (int c = 0; c < 2; ++c) {
        const float x = pad.left + static_cast<float>(c) * (columnWidth + kColumnGap);
        float y = pad.top + (centred ? (tallest - heights[c]) / 2 : 0);
        for (host::Node* child : columns[c]) {
            host::RectTransform& rect = child->Transform();
            const float h = rect.Height();
            // Anchored to the panel's top left corner, with y counted downwards and so negated. A
            // row 140 high at y 48 with its pivot in the middle gets -(48 + 70) = -118.
            rect.anchorMin = rect.anchorMax = {0, 1};
            rect.sizeDelta = {columnWidth, h};
            rect.anchoredPosition = {x + columnWidth * rect.pivot.x, -(y + h * (1 - rect.pivot.y))};
            y += h + stack->spacing;
        }
    }
}

// Centred as built unless the banner would lie over the panel; then just clear of it, as far as
// the canvas allows.
void PopupColumns::Place(float panelHeight, float bannerHeight, float bannerSign) {
    host::RectTransform& panel = GetNode().Transform();
    const float half = GetNode().Parent()->Transform().Height() / 2;
    // With a parent 1080 high, a centred panel of 760 and a banner of 200 at the bottom, the
    // panel's edge is 540 - 380 = 160 up, so it moves by 40; roomAway would allow 112.
    const float overBanner = bannerHeight - (half - panelHeight / 2 + bannerSign * builtY_);
    const float roomAway = half - panelHeight / 2 - bannerSign * builtY_ - kMargin;
    panel.anchoredPosition.y = builtY_ + bannerSign * std::max(0.0f, std::min(overBanner, roomAway));
}

}  // namespace Larkspur
