#pragma once
// PopupLayout: the standard popup look, so every popup of the game looks the same. A dimmed
// backdrop over the whole canvas that swallows input, and a rounded panel (900 wide) holding a
// title, a body text and a column of pill buttons, sized to its content; on a canvas too short for
// it, the buttons stand in a second column (PopupColumns). Sizes are reference
// pixels of the 1080 x 1920 layout.
//
//   host::Node* root = scene.CreateNode("pack_locked_popup", canvas, false);
//   PopupLook look = PopupLayout::Build(*root, "Pack locked", "Earn more stars to open it.");
//   auto* popup = root->AddComponent<Popup>();
//   PopupLayout::ApplyStandardMotion(*popup, look);
//   PopupLayout::AddButton(look, "pack_locked_ok", "OK")->onClick.Add([popup] { popup->Hide(true); });
#include <string>
#include <string_view>

#include "host/time/Curve.h"

namespace host {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace host

namespace Larkspur {

class Popup;
class PopupColumns;

// The parts of a built popup that its owner fills in or wires up.
struct PopupLook {
    host::Node* root = nullptr;            // stretched over its parent; the popup component goes here
    host::RectTransform* panel = nullptr;  // the rounded panel; the zoom's animContainer
    host::Text* title = nullptr;
    host::Text* body = nullptr;       // its node is inactive while the body is empty
    PopupColumns* columns = nullptr;  // on the panel: two columns where one is too tall
};

class PopupLayout {
public:
    static constexpr float kPanelWidth = 900;
    static constexpr float kMargin = 48;
    static constexpr float kButtonHeight = 140;

    // Fills `root` (normally made inactive under the canvas) with the standard look.
    static PopupLook Build(host::Node& root, std::string_view title, std::string_view body);
    // A row of the panel for custom content, `height` reference pixels high, after what is there.
    static host::Node* AddContent(const PopupLook& look, std::string name, float height);
    // The height for a row of one line holding `text` in a box `width` wide: `oneLine`, or room
    // for a second line where one cannot hold the text even at the smallest size text is drawn at.
    static float RowHeightFor(const host::Text& text, float width, float oneLine);
    // A pill button at the end of the panel; `primary` ones are blue, the others quiet.
    static host::Button* AddButton(const PopupLook& look, std::string name, std::string_view label,
                                   bool primary = true);
    // Zoom in with a slight overshoot, fade out.
    static void ApplyStandardMotion(Popup& popup, const PopupLook& look);
    // Scale over progress: 0 to about 1.08 at 70%, settling on 1.
    static host::Curve OvershootCurve();
};

}  // namespace Larkspur
