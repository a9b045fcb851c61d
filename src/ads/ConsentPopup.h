#pragma once
// The advertising consent question: a short explanation and two buttons, personalised ads
// ("consent_personalized_button", SetConsentStatus(1)) and non-personalised ads
// ("consent_non_personalized_button", SetConsentStatus(0)). Either closes the popup. The back key
// cannot dismiss it: the game needs an answer before it may ask for ads.
#include <string>

namespace host {
class Node;
}

namespace Larkspur {

class Popup;

class ConsentPopup {
public:
    static constexpr const char* kPersonalizedButton = "consent_personalized_button";
    static constexpr const char* kNonPersonalizedButton = "consent_non_personalized_button";

    // Builds the popup, inactive, under `parent` (the popups' canvas) and returns it for the popup
    // registry, under the ad manager's consentPopupId.
    static Popup* Build(host::Node& parent, const std::string& nodeName = "consent_popup");
};

}  // namespace Larkspur
