#pragma once
// NotEnoughHintsPopup ("not_enough_hints"): opened when the player asks for a hint with none
// left. While a rewarded ad is loaded it offers it ("not_enough_hints_watch", the same flow as
// the rewarded-hints button: the ad, then the hints and "reward_ad_granted"); without one it
// says plainly that there is no ad to watch. "not_enough_hints_ok" closes it either way.
#include <string>

#include "framework/popups/Popup.h"
#include "host/scene/Ref.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur {

class RewardAdButton;

class NotEnoughHintsPopup : public Popup {
public:
    static constexpr const char* kId = "not_enough_hints";

    int hintsToReward = 1;
    host::Text* bodyText = nullptr;
    RewardAdButton* watchButton = nullptr;

    // Fills `root` (made inactive under the popups' layer) with the look and adds the popup.
    static NotEnoughHintsPopup* Build(host::Node& root, int hintsToReward);

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
    // An ad that loads (or is used up) while the popup is open changes the offer at once.
    void Update() override;

private:
    void ShowOffer(bool offered);
    bool offered_ = false;
};

}  // namespace Larkspur
