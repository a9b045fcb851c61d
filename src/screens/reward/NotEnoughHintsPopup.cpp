/*
 * Builds the popup for a player who has run out of hints and keeps its message in line with the ad
 * button. RewardAdButton sits on the watch button's node, and the popup takes that node's active
 * state as the sign that an ad is on offer, choosing the body text by it on opening and in Update.
 */
#include "screens/reward/NotEnoughHintsPopup.h"

#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "screens/reward/RewardAdButton.h"

namespace Larkspur {

NotEnoughHintsPopup* NotEnoughHintsPopup::Build(host::Node& root, int hintsToReward) {
    // The root is inactive while it is being put together, so its components don't run with half
    // their fields set. Its former state comes back at the end.
    const bool wasActive = root.ActiveSelf();
    root.SetActive(false);
    // The body is filled in on every opening; a placeholder keeps its row in the layout.
    PopupLook look = PopupLayout::Build(root, Strings::Get("not_enough_hints.title"), " ");
    host::Button* watch = PopupLayout::AddButton(look, "not_enough_hints_watch",
                                                 Strings::Plural("not_enough_hints.watch", hintsToReward));
    host::Button* ok = PopupLayout::AddButton(look, "not_enough_hints_ok", Strings::Get("common.ok"), false);

    auto* popup = root.AddComponent<NotEnoughHintsPopup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    popup->hintsToReward = hintsToReward;
    popup->bodyText = look.body;
    auto* reward = watch->GetNode().AddComponent<RewardAdButton>();
    reward->hintsToReward = hintsToReward;
    popup->watchButton = reward;

    host::Ref<NotEnoughHintsPopup> self(popup);
    // The popup steps aside for the ad; the button itself starts it.
    watch->onClick.Add([self] {
        if (self) self->Hide(false);
    });
    ok->onClick.Add([self] {
        if (self) self->Hide(false);
    });
    // Gives the body its no-ad text and sets offered_ to match, so the first Update that finds the
    // button active switches to the offer.
    popup->ShowOffer(false);
    root.SetActive(wasActive);
    return popup;
}

void NotEnoughHintsPopup::OnShowing(const std::vector<std::any>& inData) {
    Popup::OnShowing(inData);
    ShowOffer(watchButton != nullptr && watchButton->GetNode().ActiveSelf());
}

// The button can appear or vanish while the popup is open. The text is rewritten only when that
// state differs from the last one shown.
void NotEnoughHintsPopup::Update() {
    const bool offered = watchButton != nullptr && watchButton->GetNode().ActiveSelf();
    if (offered != offered_) ShowOffer(offered);
}

void NotEnoughHintsPopup::ShowOffer(bool offered) {
    offered_ = offered;
    if (bodyText == nullptr) return;
    bodyText->text = offered ? Strings::Plural("not_enough_hints.offer", hintsToReward)
                             : Strings::Get("not_enough_hints.no_ad");
}

}  // namespace Larkspur
