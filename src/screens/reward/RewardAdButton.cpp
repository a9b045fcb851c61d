/*
 * Offers an ad through a button that follows the ad manager's reward state, and pays out hints
 * when the ad grants its reward. Awake sets the first visibility and subscribes to later loads;
 * from then on a load shows the node, while a close or a click without an ad hides it. The grant
 * and close callbacks travel with the show request, so this button hears only of ads it opened
 * itself.
 */
#include "screens/reward/RewardAdButton.h"

#include "ads/MobileAdsManager.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "progress/GameManager.h"

namespace Larkspur {

host::Button* RewardAdButton::Button() const {
    return GetComponent<host::Button>();
}

void RewardAdButton::Awake() {
    if (host::Button* button = Button()) button->onClick.Add(this, &RewardAdButton::OnClick);
    MobileAdsManager* ads = MobileAdsManager::Instance();
    SetShown(ads != nullptr && ads->RewardAdState() == AdState::Loaded);
    // Never removed, so it must not outlive this button: it checks that the button is there.
    if (ads != nullptr)
        ads->OnRewardAdLoaded.Add([self = host::Ref<RewardAdButton>(this)] {
            if (self) self->OnRewardAdLoaded();
        });
}

void RewardAdButton::SetShown(bool shown) {
    GetNode().SetActive(shown);
}

void RewardAdButton::OnClick() {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (ads != nullptr && ads->RewardAdState() == AdState::Loaded) {
        // The ad outlasts this call, so its callbacks must cope with the button being destroyed
        // meanwhile.
        host::Ref<RewardAdButton> self(this);
        AdEvent closed;
        closed.Add([self] {
            if (self) self->OnRewardAdClosed();
        });
        RewardAdGrantedEvent granted;
        granted.Add([self](const std::string& rewardId, double rewardAmount) {
            if (self) self->OnRewardAdGranted(rewardId, rewardAmount);
        });
        ads->ShowRewardAd(std::move(closed), std::move(granted));
        return;
    }
    // Reached without a manager or when the state is no longer Loaded; a later load event brings
    // the button back.
    SetShown(false);
    host::Log::Error("[RewardAdButton] The reward button was clicked but there is no ad loaded to show.");
}

void RewardAdButton::OnRewardAdLoaded() {
    SetShown(true);
}

void RewardAdButton::OnRewardAdClosed() {
    SetShown(false);
}

void RewardAdButton::OnRewardAdGranted(const std::string&, double) {
    if (Tanglewire::GameManager* game = Tanglewire::GameManager::Instance()) game->GiveHints(hintsToReward);
    if (PopupManager* popups = PopupManager::Instance()) popups->Show("reward_ad_granted");
}

}  // namespace Larkspur
