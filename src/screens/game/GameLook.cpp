/*
 * Builds the pieces of a screen by creating child nodes and attaching shapes, texts, buttons and
 * layout components to them. Place, Span and Fill create and position a node, while the Add
 * functions furnish a node that already exists and call Fill, AddShape, AddIcon or AddText for
 * their parts. Pill buttons, icon buttons and progress bars read the node's sizeDelta at the
 * moment of the call, so the node needs its size first, and their radii and insets don't follow a
 * later resize.
 */
#include "screens/game/GameLook.h"

#include "framework/sound/ButtonSound.h"
#include "framework/widgets/ProgressBar.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/Layout.h"
#include "host/ui/RectMask.h"
#include "host/ui/ScrollRect.h"

namespace Larkspur::Tanglewire::Look {

namespace {

// Buttons tint by multiplying, so the pressed and disabled colours are ratios of the normal one.
host::Color Ratio(const host::Color& to, const host::Color& from) {
    // Red of kPrimary is 0x4C (76) and of kPrimaryPressed 0x3A (58), so the red ratio is about
    // 0.76, and 76 times that gives 58 again. Each colour channel of `from` must be above zero.
    // Alpha is fixed at 1 so the tint leaves opacity alone.
    return {to.r / from.r, to.g / from.g, to.b / from.b, 1};
}

}  // namespace

host::Node* Place(host::Node& parent, std::string name, host::Vec2 anchor, host::Vec2 pivot,
                  host::Vec2 position, host::Vec2 size) {
    host::Node* node = parent.CreateChild(std::move(name));
    node->Transform().Place(anchor, pivot, position, size);
    return node;
}

host::Node* Span(host::Node& parent, std::string name, float left, float right, float yAnchor, float yPivot,
                 float y, float height) {
    host::Node* node = parent.CreateChild(std::move(name));
    host::RectTransform& rect = node->Transform();
    rect.anchorMin = {0, yAnchor};
    rect.anchorMax = {1, yAnchor};
    rect.pivot = {0.5f, yPivot};
    // The anchors sit on the parent's side edges, so sizeDelta.x is added to the parent's width.
    // With left 100 and right 40 the child is 140 narrower and its centre moves 30 to the right.
    // The halving relies on the pivot's x being 0.5.
    rect.anchoredPosition = {(left - right) / 2, y};
    rect.sizeDelta = {-(left + right), height};
    return node;
}

host::Node* Fill(host::Node& parent, std::string name, float inset) {
    host::Node* node = parent.CreateChild(std::move(name));
    host::RectTransform& rect = node->Transform();
    rect.StretchToParent();
    rect.SetOffsetMin({inset, inset});
    // Offsets are measured from the parent's corners, so the upper right one has to be negative to
    // move inwards.
    rect.SetOffsetMax({-inset, -inset});
    return node;
}

host::Image* AddShape(host::Node& node, host::Color color, host::ImageShape shape, float cornerRadius) {
    auto* image = node.AddComponent<host::Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = cornerRadius;
    return image;
}

host::Image* AddIcon(host::Node& node, host::Icon icon, host::Color color) {
    host::Image* image = AddShape(node, color, host::ImageShape::Icon);
    image->icon = icon;
    // A press on the glyph then reaches the disc that AddIconButton puts beneath it.
    image->raycastTarget = false;
    return image;
}

host::Text* AddText(host::Node& node, std::string_view text, float size, host::Color color, bool bold,
                    host::TextAnchor alignment) {
    auto* label = node.AddComponent<host::Text>();
    label->text = std::string(text);
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

host::Button* AddPillButton(host::Node& node, std::string_view label, bool primary) {
    // Half of this becomes the corner radius, which makes the ends semicircles: 140 high gives 70.
    // It is the real height only while the node's vertical anchors coincide; on a stretched node
    // sizeDelta is a difference from the parent.
    float height = node.Transform().sizeDelta.y;
    host::Image* pill =
        AddShape(node, primary ? kPrimary : kPanelBorder, host::ImageShape::RoundedRect, height / 2);
    auto* button = node.AddComponent<host::Button>();
    ButtonSound::AddClickSound(node);
    button->targetGraphic = pill;
    // The ratios are taken against kPrimary, so they fit only a pill of that colour. A quiet pill
    // keeps the button's own default tints.
    if (primary) {
        button->pressedColor = Ratio(kPrimaryPressed, kPrimary);
        button->disabledColor = Ratio(kPrimaryDisabled, kPrimary);
    }
    host::Node* text = Fill(node, "label");
    button->contentGraphics.emplace_back(AddText(*text, label, kButtonLabelSize, kText, true));
    return button;
}

host::Button* AddIconButton(host::Node& node, host::Icon icon, host::Color iconColor) {
    host::Image* disc = AddShape(node, kPanelBorder, host::ImageShape::Ellipse);
    auto* button = node.AddComponent<host::Button>();
    ButtonSound::AddClickSound(node);
    button->targetGraphic = disc;
    // An inset of 0.22 on both sides leaves 56% of the width: a disc 100 wide gets a glyph 56
    // wide. The same inset is used vertically, so the node should be square.
    host::Node* glyph = Fill(node, "icon", node.Transform().sizeDelta.x * 0.22f);
    button->contentGraphics.emplace_back(AddIcon(*glyph, icon, iconColor));
    return button;
}

ProgressBar* AddProgressBar(host::Node& node, host::Color fillColor) {
    float height = node.Transform().sizeDelta.y;
    AddShape(node, kPanelBorder, host::ImageShape::RoundedRect, height / 2)->raycastTarget = false;
    host::Node* area = Fill(node, "fill_area");
    host::Node* fill = Place(*area, "fill", {0, 0.5f}, {0, 0.5f}, {0, 0}, {height, height});
    // The fill keeps the bar's height whatever width it is given.
    fill->Transform().anchorMin = {0, 0};
    fill->Transform().anchorMax = {0, 1};
    // The anchors now span the area's height and sizeDelta.y is added to it, so it must be 0. The
    // value left by Place would double the fill: 24 + 24 = 48 for a bar 24 high.
    fill->Transform().sizeDelta = {height, 0};
    AddShape(*fill, fillColor, host::ImageShape::RoundedRect, height / 2)->raycastTarget = false;
    auto* bar = node.AddComponent<ProgressBar>();
    bar->barFillArea = &area->Transform();
    bar->bar = &fill->Transform();
    bar->minSize = 0;  // nothing done shows an empty well
    return bar;
}

host::Node* ScreenFrame(host::Node& root) {
    root.Transform().StretchToParent();
    AddShape(root, kBackground)->raycastTarget = false;
    host::Node* body = Fill(root, "body");
    // Only the top edge moves: a root 1920 high leaves a body of 1760.
    body->Transform().SetOffsetMax({0, -kTopBarHeight});
    return body;
}

ScrollList AddScrollList(host::Node& node, float spacing, float padding) {
    // Clear but hit, so a drag that starts between rows still scrolls.
    AddShape(node, host::Color::Clear());
    node.AddComponent<host::RectMask>();
    auto* scroll = node.AddComponent<host::ScrollRect>();
    host::Node* content = node.CreateChild(node.Name() + "_content");
    host::RectTransform& rect = content->Transform();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    // Anchored and pivoted at the top edge, the content grows downwards as rows are added and the
    // first row stays in place.
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 0};
    auto* stack = content->AddComponent<host::VerticalLayoutGroup>();
    stack->padding = {padding, padding, padding, padding};
    stack->spacing = spacing;
    stack->childAlignment = host::TextAnchor::UpperCenter;
    // The height comes from the stack, replacing the 0 set above: three rows with a preferred
    // height of 220, spacing 24 and padding 48 give 660 + 48 + 96 = 804.
    content->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &rect;
    return {scroll, &rect};
}

}  // namespace Larkspur::Tanglewire::Look
