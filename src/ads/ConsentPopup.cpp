/*
 * Builds the consent question and leads both buttons into one path that hides the popup and hands
 * the answer to the ad manager. The manager is looked up only at the click, not when the popup is
 * built.
 */
#include "ads/ConsentPopup.h"

#include "ads/MobileAdsManager.h"
#include "framework/popups/Popup.h"
#include "framework/popups/PopupLayout.h"
#include "host/scene/Ref.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"

namespace Larkspur {

namespace {
// Hiding comes first because SetConsentStatus can initialise ads and raise OnInitialized before it
// returns.
void Choose(const host::Ref<Popup>& popup, int consentStatus) {
    if (Popup* shown = popup.Get()) {
        shown->Hide(false);
    }
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) {
        ads->SetConsentStatus(consentStatus);
    }
}
}  // namespace

Popup* ConsentPopup::Build(host::Node& parent, const std::string& nodeName) {
    host::Node* root = parent.GetScene().CreateNode(nodeName, &parent, false);
    PopupLook look = PopupLayout::Build(*root, "Ads and your data",
                                        "Tanglewire is free because it shows ads. May our ad partner use "
                                        "data about you to pick ads that suit you? Either way, every level "
                                        "stays free.");
    auto* popup = root->AddComponent<Popup>();
    popup->canAndroidBackClosePopup = false;
    PopupLayout::ApplyStandardMotion(*popup, look);

    host::Ref<Popup> ref = popup;
    // These numbers follow SetConsentStatus(int), not ConsentType, where NonPersonalized is 2 and
    // 0 means Unknown.
    PopupLayout::AddButton(look, kPersonalizedButton, "Personalised ads")->onClick.Add([ref] {
        Choose(ref, 1);
    });
    PopupLayout::AddButton(look, kNonPersonalizedButton, "Non-personalised ads", false)->onClick.Add([ref] {
        Choose(ref, 0);
    });
    return popup;
}

}  // namespace Larkspur
