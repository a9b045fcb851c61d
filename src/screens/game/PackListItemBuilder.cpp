/*
 * Builds the node tree of one pack row and hands it out as a reusable template. A style name is
 * first resolved to a small set of colours plus an ornament flag, and that set then steers one
 * shared build routine, so the styles differ only in panel colour, accent colour and left-hand
 * decoration. The texts are created empty; the PackListItem added at the end receives pointers to
 * them and to the parts for the open and the locked state.
 */
#include "screens/game/PackListItemBuilder.h"

#include <string>

#include "framework/sound/ButtonSound.h"
#include "framework/widgets/ProgressBar.h"
#include "host/ui/Button.h"
#include "host/ui/Layout.h"
#include "screens/game/GameLook.h"
#include "screens/game/PackListItem.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kWidth = 1080 - 2 * Look::kMargin;
constexpr float kInset = 40;
constexpr float kProgressTextWidth = 210;

struct Accent {
    host::Color panel;
    host::Color accent;
    bool ornament;
};

// Falls through to the default look for "classic" and for a name it doesn't know, so a new style
// needs its own line here.
Accent AccentFor(std::string_view style) {
    if (style == "bright") return {host::Color::FromHex("#25304A"), host::Color::FromHex("#FF9F43"), false};
    if (style == "shaped") return {Look::kPanel, Look::kSuccess, true};
    return {Look::kPanel, Look::kPrimary, false};
}

// Fills `root` in place. The row is one large button: its panel is the button's target graphic,
// and the decorations have raycastTarget off so they don't take the pointer from it.
PackListItem* BuildPackItem(host::Node& root, const Accent& look) {
    root.Transform().sizeDelta = {kWidth, Look::kPackRowHeight};
    // As wide as the list allows, up to a comfortable reading width.
    root.AddComponent<host::LayoutElement>()->preferredWidth = Look::kMaxRowWidth;
    host::Image* panel = Look::AddShape(root, look.panel, host::ImageShape::RoundedRect, Look::kPanelRadius);
    panel->outlineWidth = 2;
    panel->outlineColor = Look::kPanelBorder;
    auto* button = root.AddComponent<host::Button>();
    ButtonSound::AddClickSound(root);
    button->targetGraphic = panel;

    float left = kInset;
    if (look.ornament) {
        // A column of three dots down the left edge.
        host::Node* ornament = Look::Place(root, "ornament", {0, 0.5f}, {0, 0.5f}, {28, 0}, {24, 132});
        // Each dot hangs 54 below the one before, at 0, -54 and -108; with the last dot's own 24
        // that makes the column's height of 132.
        for (int i = 0; i < 3; ++i) {
            host::Node* dot = Look::Place(*ornament, "dot", {0.5f, 1}, {0.5f, 1},
                                          {0, -54.0f * static_cast<float>(i)}, {24, 24});
            Look::AddShape(*dot, look.accent, host::ImageShape::Ellipse)->raycastTarget = false;
        }
        // The ornament covers x from 28 to 52, so the texts move from 40 to 80. The plain stripe
        // ends at 24 and needs no shift.
        left += 40;
    } else {
        host::Node* stripe = Look::Place(root, "accent", {0, 0.5f}, {0, 0.5f}, {14, 0}, {10, 150});
        Look::AddShape(*stripe, look.accent, host::ImageShape::RoundedRect, 5)->raycastTarget = false;
    }

    // Every row spans the card between the insets, so the contents follow the card's width.
    host::Node* name = Look::Span(root, "name", left, kInset, 1, 1, -24, 64);
    host::Text* nameText =
        Look::AddText(*name, "", Look::kButtonLabelSize, Look::kText, true, host::TextAnchor::MiddleLeft);
    host::Node* description = Look::Span(root, "description", left, kInset, 1, 1, -88, 48);
    host::Text* descriptionText = Look::AddText(*description, "", Look::kSmallSize, Look::kSecondaryText,
                                                false, host::TextAnchor::MiddleLeft);

    // The count beside the bar has room for a finished pack of three-digit size, "150 / 150".
    host::Node* barNode = Look::Span(root, "progress_bar", left, kInset + 20 + kProgressTextWidth, 0, 0.5f,
                                     44, Look::kBarHeight);
    ProgressBar* bar = Look::AddProgressBar(*barNode, look.accent);
    // A child of the bar, so it goes with the bar when the pack is locked.
    host::Node* progress =
        Look::Place(*barNode, "progress_text", {1, 0.5f}, {0, 0.5f}, {20, 0}, {kProgressTextWidth, 48});
    host::Text* progressText =
        Look::AddText(*progress, "", Look::kSmallSize, Look::kText, true, host::TextAnchor::MiddleRight);

    host::Node* locked = Look::Span(root, "locked", left, kInset, 0, 0.5f, 44, 64);
    host::Node* lock = Look::Place(*locked, "lock_icon", {1, 0.5f}, {1, 0.5f}, {0, 0}, {56, 56});
    Look::AddIcon(*lock, host::Icon::Lock, Look::kLock);
    // Laid out from the right: the lock takes 56, and the stars group begins at 80, leaving a gap
    // of 24. Inside the group the 48-wide star is followed by the amount at 56, a gap of 8.
    host::Node* stars = Look::Place(*locked, "stars_locked", {1, 0.5f}, {1, 0.5f}, {-80, 0},
                                    {PackListItem::kStarAmountWidth + PackListItem::kStarAmountInset, 64});
    host::Node* starIcon = Look::Place(*stars, "star_icon", {1, 0.5f}, {1, 0.5f}, {0, 0}, {48, 48});
    Look::AddIcon(*starIcon, host::Icon::Star, Look::kStar);
    host::Node* amount = Look::Place(*stars, "star_amount", {1, 0.5f}, {1, 0.5f}, {-56, 0},
                                     {PackListItem::kStarAmountWidth, 64});
    host::Text* amountText =
        Look::AddText(*amount, "", Look::kSmallSize, Look::kLock, true, host::TextAnchor::MiddleRight);

    auto* item = root.AddComponent<PackListItem>();
    item->nameText = nameText;
    item->descriptionText = descriptionText;
    item->progressBarContainer = bar;
    item->progressText = progressText;
    item->lockedContainer = locked;
    item->starsLockedContainer = stars;
    item->starAmountText = amountText;
    return item;
}

}  // namespace

host::Template<host::Node> PackListItemTemplate(std::string_view itemStyle) {
    Accent look = AccentFor(itemStyle);
    // The look is captured by value, so the template doesn't depend on the characters behind
    // `itemStyle` once this function has returned.
    return {"pack_item", [look](host::Node& root) -> host::Node* {
                BuildPackItem(root, look);
                return &root;
            }};
}

}  // namespace Larkspur::Tanglewire
