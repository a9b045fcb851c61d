/*
 * Builds the node tree of a popup in code and returns pointers to the parts its owner needs. Build
 * comes first: it makes the backdrop, then the panel with its stack, fitter, title and body.
 * AddContent and AddButton append rows to that panel in call order, and the stack and PopupColumns
 * arrange them. ApplyStandardMotion hands the same panel to the Popup to be zoomed.
 */
#include "framework/popups/PopupLayout.h"

#include <algorithm>

#include "framework/popups/Popup.h"
#include "framework/popups/PopupColumns.h"
#include "framework/sound/ButtonSound.h"
#include "host/render/TextLayout.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {

const host::Color kBackdrop{0, 0, 0, 0.6f};
const host::Color kPanel = host::Color::FromHex("#1C2333");
const host::Color kPanelBorder = host::Color::FromHex("#2C3548");
const host::Color kPrimary = host::Color::FromHex("#4C8DFF");
const host::Color kText = host::Color::FromHex("#F2F4F8");
const host::Color kSecondaryText = host::Color::FromHex("#9AA3B5");

constexpr float kCornerRadius = 48;
constexpr float kSpacing = 32;
constexpr float kTitleSize = 56;
constexpr float kBodySize = 40;
constexpr float kLabelSize = 44;
constexpr float kBodyHeight = 180;  // room for three lines

// Buttons tint by multiplying, so the pressed and disabled blues are ratios of the normal one.
host::Color Ratio(const host::Color& to, const host::Color& from) {
    // Multiplied by the normal colour this gives the wanted one: 0.4 over 0.5 is 0.8. No channel
    // of `from` may be zero.
    return {to.r / from.r, to.g / from.g, to.b / from.b, 1};
}

host::Text* AddText(host::Node& parent, std::string name, std::string_view text, float size, bool bold,
                    const host::Color& color, float height) {
    host::Node* node = parent.CreateChild(std::move(name));
    node->Transform().sizeDelta = {PopupLayout::kPanelWidth - 2 * PopupLayout::kMargin, height};
    auto* label = node->AddComponent<host::Text>();
    label->text = std::string(text);
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    label->alignment = host::TextAnchor::MiddleCenter;
    // Lets a tap on a button's label reach the button beneath it.
    label->raycastTarget = false;
    return label;
}

}  // namespace

PopupLook PopupLayout::Build(host::Node& root, std::string_view title, std::string_view body) {
    PopupLook look;
    look.root = &root;
    root.Transform().StretchToParent();
    // Popup fades the whole tree through this group; one the caller has already added is kept.
    if (root.GetComponent<host::CanvasGroup>() == nullptr) root.AddComponent<host::CanvasGroup>();

    // Made before the panel, so it lies behind it and the panel's buttons still get their taps.
    host::Node* backdrop = root.CreateChild("backdrop");
    backdrop->Transform().StretchToParent();
    auto* dim = backdrop->AddComponent<host::Image>();
    dim->color = kBackdrop;
    dim->raycastTarget = true;  // taps outside the panel go nowhere

    host::Node* panel = root.CreateChild("panel");
    look.panel = &panel->Transform();
    // The height starts at 0 because the fitter below sets it from the rows.
    look.panel->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, 0});
    auto* panelImage = panel->AddComponent<host::Image>();
    panelImage->shape = host::ImageShape::RoundedRect;
    panelImage->cornerRadius = kCornerRadius;
    panelImage->color = kPanel;
    panelImage->outlineWidth = 2;
    panelImage->outlineColor = kPanelBorder;
    auto* stack = panel->AddComponent<host::VerticalLayoutGroup>();
    stack->padding = {kMargin, kMargin, kMargin, kMargin};
    stack->spacing = kSpacing;
    stack->childAlignment = host::TextAnchor::UpperCenter;
    auto* fitter = panel->AddComponent<host::ContentSizeFitter>();
    fitter->verticalFit = host::ContentSizeFitter::FitMode::PreferredSize;
    // After the stack and before the rows' own fitters, so they measure at the column's width.
    look.columns = panel->AddComponent<PopupColumns>();

    look.title = AddText(*panel, "title", title, kTitleSize, true, kText, 90);
    look.body = AddText(*panel, "body", body, kBodySize, false, kSecondaryText, kBodyHeight);
    // A longer body makes the panel taller instead of running over the title and the buttons.
    look.body->GetNode().AddComponent<host::LayoutElement>()->minHeight = kBodyHeight;
    look.body->GetNode().AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    // An inactive body takes no row; an owner that sets the text later must also activate the
    // node.
    look.body->GetNode().SetActive(!body.empty());
    return look;
}

// Rows are 900 - 2 * 48 = 804 wide. One added after a button goes to the second column with it
// when the panel splits, unless secondColumnFrom says otherwise.
host::Node* PopupLayout::AddContent(const PopupLook& look, std::string name, float height) {
    host::Node* node = look.panel->GetNode().CreateChild(std::move(name));
    node->Transform().sizeDelta = {kPanelWidth - 2 * kMargin, height};
    return node;
}

float PopupLayout::RowHeightFor(const host::Text& text, float width, float oneLine) {
    // The canvas's scale: the panel's own zooms while the popup opens.
    const host::Node* canvas = &text.GetNode();
    while (canvas->Parent() != nullptr) canvas = canvas->Parent();
    // The lower bound keeps the divisions below finite on a canvas scaled to zero.
    const float scale = std::max(1e-4f, canvas->Transform().LocalToWorld().ScaleY());
    const host::TextMeasure& measure = host::TextMeasure::Current();
    // The smallest drawn size, turned from pixels into canvas units: 12 pixels at a scale of 0.5
    // are 24 units.
    const float floor = host::TextStyle::For(text, scale).floorPixelSize / scale;
    if (measure.Width(text.text, floor, text.bold) <= width) return oneLine;
    const float line = measure.LineHeight(floor, text.bold) * std::max(1.0f, text.lineSpacing);
    // If a line is 30 units high, two need 2 * 30 + 8 = 68: a row of 60 grows to 68, while one of
    // 90 stays as it is.
    return std::max(oneLine, 2 * line + 8);
}

host::Button* PopupLayout::AddButton(const PopupLook& look, std::string name, std::string_view label,
                                     bool primary) {
    host::Node* node = AddContent(look, std::move(name), kButtonHeight);
    auto* pill = node->AddComponent<host::Image>();
    pill->shape = host::ImageShape::RoundedRect;
    // Half the height, 70, turns each end into a half circle.
    pill->cornerRadius = kButtonHeight / 2;
    pill->color = primary ? kPrimary : kPanelBorder;
    auto* button = node->AddComponent<host::Button>();
    ButtonSound::AddClickSound(*node);
    button->targetGraphic = pill;
    if (primary) {
        button->pressedColor = Ratio(host::Color::FromHex("#3A73D6"), kPrimary);
        button->disabledColor = Ratio(host::Color::FromHex("#2B3B5C"), kPrimary);
    }
    host::Text* text = AddText(*node, "label", label, kLabelSize, true, kText, kButtonHeight);
    // Replaces the fixed size from AddText, so the label is centred over the whole pill.
    text->GetNode().Transform().StretchToParent();
    return button;
}

void PopupLayout::ApplyStandardMotion(Popup& popup, const PopupLook& look) {
    popup.animType = Popup::AnimType::Zoom;
    popup.animCurve = OvershootCurve();
    popup.animContainer = look.panel;
}

// At its peak the curve makes a panel 900 wide 972 wide, still within the 1080 of the reference
// layout.
host::Curve PopupLayout::OvershootCurve() {
    // Rises fast, peaks just past full size at 70% and settles on 1 with a flat landing.
    return host::Curve({{0, 0, 0, 2.6f}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}});
}

}  // namespace Larkspur
