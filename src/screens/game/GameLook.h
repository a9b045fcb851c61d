#pragma once
// The game's look in one place: the palette, the type sizes and small builders for the pieces
// every screen is made of (texts, drawn icons, pill buttons, progress bars). Sizes are reference
// pixels of the 1080 x 1920 portrait layout.
#include <string>
#include <string_view>

#include "host/math/Vec.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace host {
class Button;
class Node;
class RectTransform;
class ScrollRect;
}  // namespace host

namespace Larkspur {
class ProgressBar;
}

namespace Larkspur::Tanglewire::Look {

inline const host::Color kBackground = host::Color::FromHex("#0F1420");
inline const host::Color kPanel = host::Color::FromHex("#1C2333");
inline const host::Color kPanelBorder = host::Color::FromHex("#2C3548");
inline const host::Color kPrimary = host::Color::FromHex("#4C8DFF");
inline const host::Color kPrimaryPressed = host::Color::FromHex("#3A73D6");
inline const host::Color kPrimaryDisabled = host::Color::FromHex("#2B3B5C");
inline const host::Color kText = host::Color::FromHex("#F2F4F8");
inline const host::Color kSecondaryText = host::Color::FromHex("#9AA3B5");
inline const host::Color kStar = host::Color::FromHex("#FFC83D");
inline const host::Color kLock = host::Color::FromHex("#6B7486");
inline const host::Color kSuccess = host::Color::FromHex("#34C759");
// The number tile of a finished level: the success green, deep enough for white digits.
inline const host::Color kFinishedBadge = host::Color::FromHex("#1F6B3A");
inline const host::Color kBackdrop{0, 0, 0, 0.6f};

constexpr float kHeaderSize = 64;
constexpr float kTitleSize = 56;
constexpr float kBodySize = 40;
// The least a reference pixel measures on a display held sideways, in points: the sizes below
// keep their points there too, and the canvas is that much shorter.
constexpr float kLeastPointsPerPixel = 1.0f / 3;
// The smallest text: 12 points on a phone, where a reference pixel is a third of a point.
constexpr float kSmallSize = 36;
// The least a button or row measures either way: 44 points on a phone.
constexpr float kTouchSize = 132;
constexpr float kButtonLabelSize = 44;
constexpr float kMargin = 48;
constexpr float kPillHeight = 140;
constexpr float kTopBarHeight = 160;
constexpr float kPackRowHeight = 220;
constexpr float kBarHeight = 24;
constexpr float kPanelRadius = 32;
// Rows and cards grow with a wider display up to this width, then stay centred.
constexpr float kMaxRowWidth = 1320;

// A child placed by one anchor point: `anchor` and `pivot` are fractions, `position` is the
// pivot's offset from the anchor and `size` the rectangle's size.
host::Node* Place(host::Node& parent, std::string name, host::Vec2 anchor, host::Vec2 pivot,
                  host::Vec2 position, host::Vec2 size);
// A child stretched across its parent's width, `left` and `right` in from its edges, and placed
// vertically by one anchor: `yAnchor` and `yPivot` are fractions, `y` the pivot's offset.
host::Node* Span(host::Node& parent, std::string name, float left, float right, float yAnchor, float yPivot,
                 float y, float height);
// A child stretched over its parent, inset by `inset` on every side.
host::Node* Fill(host::Node& parent, std::string name, float inset = 0);

host::Image* AddShape(host::Node& node, host::Color color, host::ImageShape shape = host::ImageShape::Rect,
                      float cornerRadius = 0);
// A drawn icon that never catches the pointer.
host::Image* AddIcon(host::Node& node, host::Icon icon, host::Color color);
// A text that never catches the pointer.
host::Text* AddText(host::Node& node, std::string_view text, float size, host::Color color, bool bold = false,
                    host::TextAnchor alignment = host::TextAnchor::MiddleCenter);

// A button drawn as a pill (fully rounded ends); primary ones are blue, the others quiet. The
// label is a child called "label".
host::Button* AddPillButton(host::Node& node, std::string_view label, bool primary = true);
// A round quiet button showing a drawn icon.
host::Button* AddIconButton(host::Node& node, host::Icon icon, host::Color iconColor = kText);

// A rounded bar: the well stretched over `node` and a fill growing from the left.
ProgressBar* AddProgressBar(host::Node& node, host::Color fillColor);

// Stretches a screen's root over its parent with the background, and returns the area below
// the top bar where the screen's content goes.
host::Node* ScreenFrame(host::Node& root);

// A vertical scroll view over `node` (which keeps its own placement): the node clips and
// catches drags, and its "<node>_content" child stacks its children from the top, `spacing` apart.
struct ScrollList {
    host::ScrollRect* scrollView = nullptr;
    host::RectTransform* content = nullptr;
};
ScrollList AddScrollList(host::Node& node, float spacing, float padding);

}  // namespace Larkspur::Tanglewire::Look
