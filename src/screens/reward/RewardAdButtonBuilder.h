#pragma once
// The rewarded hints button's look and its confirmation popup "reward_ad_granted".
namespace host {
class Node;
}

namespace Larkspur {

class Popup;
class RewardAdButton;

// A round button showing a film with "+N" and the caption "Watch ad" under it on `node` (placed
// and sized by the caller, normally next to the hint button); its node is named "reward_ad_button". Build it
// active, so it can decide at once whether an ad is there to offer.
RewardAdButton* BuildRewardAdButton(host::Node& node, int hintsToReward);
// The standard popup saying the hints were added, with an "OK" button ("reward_ad_granted_ok").
Popup* BuildRewardGrantedPopup(host::Node& root, int hintsToReward);

}  // namespace Larkspur
