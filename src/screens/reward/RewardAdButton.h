#pragma once
// RewardAdButton: the button that offers hints for watching a rewarded advertisement. It is
// visible only while a rewarded ad is loaded; pressing it shows the ad, and when the network
// reports the reward the player gets hintsToReward hints (whatever amount the network names)
// and the popup "reward_ad_granted" confirms it.
#include <string>

#include "host/scene/Component.h"

namespace host {
class Button;
}

namespace Larkspur {

class RewardAdButton : public host::Component {
public:
    // Set up with the scene.
    int hintsToReward = 1;

    // The button on the same object.
    host::Button* Button() const;

protected:
    // Subscribes once, when the object first comes alive.
    void Awake() override;

private:
    void OnClick();
    void OnRewardAdLoaded();
    void OnRewardAdClosed();
    void OnRewardAdGranted(const std::string& rewardId, double rewardAmount);
    void SetShown(bool shown);
};

}  // namespace Larkspur
