/*
 * Builds the popup that tells the player how many stars a locked pack still asks for, and fills in
 * its numbers. Build lays out the fixed parts once and leaves the stars text empty; OnShowing then
 * writes the text from the data passed at each opening.
 */
#include "screens/game/PackLockedPopup.h"

#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {
constexpr float kStarsRowHeight = 80;  // reference pixels
constexpr float kIconSide = 52;
}  // namespace

PackLockedPopup* PackLockedPopup::Build(host::Node& parent) {
    host::Node* root = parent.GetScene().CreateNode(std::string(kId) + "_popup", &parent, false);
    PopupLook look =
        PopupLayout::Build(*root, Strings::Get("pack_locked.title"), Strings::Get("pack_locked.body"));
    auto* popup = root->AddComponent<PackLockedPopup>();
    PopupLayout::ApplyStandardMotion(*popup, look);

    // A star and the count, centred as one: the icon's left of the middle, the text right of it.
    host::Node* row = PopupLayout::AddContent(look, "pack_locked_stars_row", kStarsRowHeight);
    host::Node* icon =
        Look::Place(*row, "pack_locked_star", {0.5f, 0.5f}, {1.0f, 0.5f}, {-12, 0}, {kIconSide, kIconSide});
    Look::AddIcon(*icon, host::Icon::Star, Look::kStar);
    // The text box starts at the row's middle and is half the panel wide less one margin, so it
    // ends at the panel's right margin. The star ends 12 left of the middle, which makes the gap
    // between them.
    host::Node* count = Look::Place(*row, "pack_locked_stars", {0.5f, 0.5f}, {0.0f, 0.5f}, {0, 0},
                                    {PopupLayout::kPanelWidth / 2 - PopupLayout::kMargin, kStarsRowHeight});
    popup->starsText_ =
        Look::AddText(*count, "", Look::kBodySize, Look::kText, true, host::TextAnchor::MiddleLeft);
    popup->starsText_->wrap = false;

    // The click handler keeps a Ref and tests it, so a click does nothing once the popup is gone.
    host::Ref<PackLockedPopup> ref(popup);
    PopupLayout::AddButton(look, std::string(kId) + "_ok", Strings::Get("common.ok"))->onClick.Add([ref] {
        if (ref) ref->Hide(false);
    });
    return popup;
}

std::string PackLockedPopup::StarsLine(int have, int need) {
    return std::to_string(have) + " / " + std::to_string(need);
}

void PackLockedPopup::OnShowing(const std::vector<std::any>& inData) {
    Popup::OnShowing(inData);
    // The pointer form of any_cast gives null for another type instead of throwing. Both values
    // must be exactly int: {7, 25} shows "7 / 25", while {7} alone or a long in either place
    // leaves the line empty.
    const int* have = inData.size() >= 2 ? std::any_cast<int>(&inData[0]) : nullptr;
    const int* need = inData.size() >= 2 ? std::any_cast<int>(&inData[1]) : nullptr;
    starsText_->text = have != nullptr && need != nullptr ? StarsLine(*have, *need) : std::string();
}

}  // namespace Larkspur::Tanglewire
