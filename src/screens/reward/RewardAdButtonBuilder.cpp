/*
 * Builds the reward button's node tree and its confirmation popup in code. The button is a disc
 * with a film icon, a hint amount and a caption as children, and RewardAdButton goes on last to
 * control the whole. The popup takes its look from PopupLayout and adds one button that hides it.
 */
#include "screens/reward/RewardAdButtonBuilder.h"

#include <string>

#include "framework/popups/Popup.h"
#include "framework/popups/PopupLayout.h"
#include "framework/sound/ButtonSound.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "screens/reward/RewardAdButton.h"

namespace Larkspur {

namespace {
const host::Color kQuiet = host::Color::FromHex("#2C3548");
const host::Color kText = host::Color::FromHex("#F2F4F8");
const host::Color kStar = host::Color::FromHex("#FFC83D");
const host::Color kSecondaryText = host::Color::FromHex("#9AA3B5");

}  // namespace

RewardAdButton* BuildRewardAdButton(host::Node& node, int hintsToReward) {
    node.SetName("reward_ad_button");
    // Read once, so the caller must size the node first: a height of 100 gives a film 50 high
    // shifted by 8, and an amount label 30 high.
    const host::Vec2 size = node.Transform().sizeDelta;
    auto* disc = node.AddComponent<host::Image>();
    disc->shape = host::ImageShape::Ellipse;
    disc->color = kQuiet;
    auto* button = node.AddComponent<host::Button>();
    ButtonSound::AddClickSound(node);
    button->targetGraphic = disc;

    host::Node* film = node.CreateChild("icon");
    film->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, size.y * 0.08f}, {size.x * 0.5f, size.y * 0.5f});
    auto* icon = film->AddComponent<host::Image>();
    icon->shape = host::ImageShape::Icon;
    icon->icon = host::Icon::Film;
    icon->color = kText;
    // Film, amount and caption take no pointer hits, which leaves the disc as the press target.
    icon->raycastTarget = false;

    host::Node* badge = node.CreateChild("amount");
    badge->Transform().Place({0.5f, 0}, {0.5f, 0}, {0, size.y * 0.06f}, {size.x, size.y * 0.3f});
    auto* label = badge->AddComponent<host::Text>();
    label->text = "+" + Strings::Number(hintsToReward);
    label->fontSize = 36;  // 12 points on a phone
    label->bold = true;
    label->color = kStar;
    label->raycastTarget = false;

    // Under the disc, so a player knows what the film means.
    host::Node* caption = node.CreateChild("caption");
    caption->Transform().Place({0.5f, 0}, {0.5f, 1}, {0, -6}, {size.x * 2.2f, 40});
    auto* captionText = caption->AddComponent<host::Text>();
    captionText->text = Strings::Get("reward.watch_ad");
    captionText->fontSize = 36;
    captionText->color = kSecondaryText;
    captionText->raycastTarget = false;

    auto* reward = node.AddComponent<RewardAdButton>();
    // Awake does not read this value, only a granted reward does, so setting it after AddComponent
    // is early enough.
    reward->hintsToReward = hintsToReward;
    return reward;
}

Popup* BuildRewardGrantedPopup(host::Node& root, int hintsToReward) {
    PopupLook look = PopupLayout::Build(root, Strings::Get("reward_granted.title"),
                                        Strings::Plural("reward_granted.body", hintsToReward));
    auto* popup = root.AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    // The click handler keeps a Ref instead of the bare pointer, so a click after the popup is
    // gone does nothing.
    host::Ref<Popup> self(popup);
    PopupLayout::AddButton(look, "reward_ad_granted_ok", Strings::Get("common.ok"))->onClick.Add([self] {
        if (self) self->Hide(true);
    });
    return popup;
}

}  // namespace Larkspur
