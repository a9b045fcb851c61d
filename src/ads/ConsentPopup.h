#pragma once
// The advertising consent question: a short explanation and two buttons, personalised ads
// ("consent_personalized_button", SetConsentStatus(1)) and non-personalised ads
// ("consent_non_personalized_button", SetConsentStatus(0)). Either closes the popup.
//
// Asked by the ad manager (no data), the back key cannot dismiss it: the game needs an answer
// before it may ask for ads. Opened again from Settings with ReviewData(), it also says which
// choice stands ("consent_choice") and can be left unchanged, with the back key or the close
// button "consent_close_button".
#include <any>
#include <string>
#include <vector>

#include "framework/popups/Popup.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur {

class ConsentPopup : public Popup {
public:
    static constexpr const char* kPersonalizedButton = "consent_personalized_button";
    static constexpr const char* kNonPersonalizedButton = "consent_non_personalized_button";
    static constexpr const char* kCloseButton = "consent_close_button";

    // Set up by Build; shown only while the choice is reviewed.
    host::Text* choiceText = nullptr;
    host::Node* closeButton = nullptr;

    // The data that opens the question as a review of the choice that stands.
    static std::vector<std::any> ReviewData();

    // Builds the popup, inactive, under `parent` (the popups' canvas) and returns it for the popup
    // registry, under the ad manager's consentPopupId.
    static ConsentPopup* Build(host::Node& parent, const std::string& nodeName = "consent_popup");

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
};

}  // namespace Larkspur
