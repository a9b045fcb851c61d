#include "framework/widgets/ToggleSliderLayout.h"

#include <algorithm>
#include "framework/text/Strings.h"
#include "framework/widgets/ToggleSlider.h"

#include "host/render/TextMeasure.h"
#include "host/scene/Node.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {

const host::Color kTrack = host::Color::FromHex("#2C3548");
const host::Color kOn = host::Color::FromHex("#4C8DFF");
const host::Color kOff = host::Color::FromHex("#9AA3B5");
const host::Color kText = host::Color::FromHex("#F2F4F8");
constexpr float kHandleInset = 12;
constexpr float kLabelSize = 36;  // 12 points on a phone
// Between a label's ink and the track's round end, at the least.
constexpr float kLabelPadding = 12;

host::Text* AddLabel(host::Node& parent, std::string name, const std::string& text, float x, float width,
                     float height) {
    host::Node* node = parent.CreateChild(std::move(name));
    node->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {width, height});
    auto* label = node->AddComponent<host::Text>();
    label->text = text;
    label->fontSize = kLabelSize;
    label->bold = true;
    label->color = kText;
    label->raycastTarget = false;
    return label;
}

}  // namespace

host::Vec2 ToggleSliderLayout::SizeFor(host::Vec2 size, float widest) {
    // Each label has the half of the track its side of the handle; one too long for it widens the
    // track instead of shrinking under 12 points.
    const std::string labels[] = {Strings::Get("common.on"), Strings::Get("common.off")};
    float label = 0;
    for (const std::string& text : labels)
        label = std::max(label, host::TextMeasure::Current().Width(text, kLabelSize, true));
    size.x = std::min(std::max(size.x, 2 * (label + 2 * kLabelPadding)), std::max(size.x, widest));
    return size;
}

ToggleSlider* ToggleSliderLayout::Build(host::Node& node, host::Vec2 size, const std::string& knobName) {
    const bool wasActive = node.ActiveSelf();
    node.SetActive(false);

    node.Transform().sizeDelta = size;
    auto* track = node.AddComponent<host::Image>();
    track->shape = host::ImageShape::RoundedRect;
    track->cornerRadius = size.y / 2;
    track->color = kTrack;  // the whole pill takes the presses

    // The handle's centre travels one handle width less than the track, so it stays inside.
    host::Node* area = node.CreateChild("slide_area");
    area->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.x - size.y, size.y});

    const float freeHalf = (size.x - size.y) / 2;
    host::Text* on =
        AddLabel(node, "on_label", Strings::Get("common.on"), -freeHalf / 2 - size.y / 4, size.x / 2, size.y);
    host::Text* off = AddLabel(node, "off_label", Strings::Get("common.off"), freeHalf / 2 + size.y / 4,
                               size.x / 2, size.y);

    host::Node* handle = area->CreateChild(knobName);
    const float diameter = size.y - kHandleInset;
    handle->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
    auto* knob = handle->AddComponent<host::Image>();
    knob->shape = host::ImageShape::Ellipse;
    knob->raycastTarget = false;  // presses land on the track, which owns the gesture
    handle->AddComponent<ToggleSliderHandle>();

    auto* toggle = node.AddComponent<ToggleSlider>();
    toggle->handle = &handle->Transform();
    toggle->handleSlideArea = &area->Transform();
    toggle->handleAnimSpeed = 0.15f;
    toggle->handleColorGraphic = knob;
    toggle->handleOnColor = kOn;
    toggle->handleOffColor = kOff;
    toggle->onText = on;
    toggle->offText = off;

    node.SetActive(wasActive);
    return toggle;
}

}  // namespace Larkspur
