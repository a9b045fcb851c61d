/*
 * Builds the consent question once, inactive, and adapts it each time it is shown. A button press
 * goes through Choose, which hides the popup and hands the answer to the ad manager; the manager
 * stores it and may start the ads. Whether the popup is a first question or a review depends only
 * on the data given to OnShowing, which sets the back key, the close button and the line with the
 * current choice to match.
 */
#include "ads/ConsentPopup.h"

#include "ads/MobileAdsManager.h"
#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {

constexpr const char* kReview = "review";
constexpr float kChoiceHeight = 60;
constexpr float kChoiceSize = 36;  // 12 points on a phone
const host::Color kChoiceColor = host::Color::FromHex("#F2F4F8");

// The status is 1 for personalised and 0 for non-personalised, the numbers SetConsentStatus(int)
// takes, not the values of ConsentType. The popup is hidden first, and the answer is still
// recorded if the popup is already gone.
void Choose(const host::Ref<ConsentPopup>& popup, int consentStatus) {
    if (ConsentPopup* shown = popup.Get()) {
        shown->Hide(false);
    }
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) {
        ads->SetConsentStatus(consentStatus);
    }
}

// Unknown shares the final return with any value outside the enumeration.
std::string ChoiceLine(ConsentType consent) {
    switch (consent) {
        case ConsentType::Personalized:
            return Strings::Get("consent.choice_personalized");
        case ConsentType::NonPersonalized:
            return Strings::Get("consent.choice_non_personalized");
        case ConsentType::Unknown:
            break;
    }
    return Strings::Get("consent.choice_unknown");
}

}  // namespace

std::vector<std::any> ConsentPopup::ReviewData() {
    // Wrapped as std::string on purpose: OnShowing casts to exactly that type, and a bare const
    // char* in the std::any would not be recognised as a review.
    return {std::string(kReview)};
}

ConsentPopup* ConsentPopup::Build(host::Node& parent, const std::string& nodeName) {
    host::Node* root = parent.GetScene().CreateNode(nodeName, &parent, false);
    PopupLook look = PopupLayout::Build(*root, Strings::Get("consent.title"), Strings::Get("consent.body"));
    auto* popup = root->AddComponent<ConsentPopup>();
    popup->canAndroidBackClosePopup = false;
    PopupLayout::ApplyStandardMotion(*popup, look);

    host::Node* choiceRow = PopupLayout::AddContent(look, "consent_choice", kChoiceHeight);
    auto* choice = choiceRow->AddComponent<host::Text>();
    choice->fontSize = kChoiceSize;
    choice->bold = true;
    choice->color = kChoiceColor;
    choice->alignment = host::TextAnchor::MiddleCenter;
    choice->raycastTarget = false;
    // Hidden, like the close button below, until OnShowing finds a review.
    choiceRow->SetActive(false);
    popup->choiceText = choice;

    // The button callbacks hold a Ref and test it, not a raw pointer, so a press after the popup's
    // destruction finds null.
    host::Ref<ConsentPopup> ref = popup;
    PopupLayout::AddButton(look, kPersonalizedButton, Strings::Get("consent.personalized"))
        ->onClick.Add([ref] { Choose(ref, 1); });
    PopupLayout::AddButton(look, kNonPersonalizedButton, Strings::Get("consent.non_personalized"), false)
        ->onClick.Add([ref] { Choose(ref, 0); });
    host::Button* close = PopupLayout::AddButton(look, kCloseButton, Strings::Get("common.close"), false);
    close->onClick.Add([ref] {
        if (ConsentPopup* shown = ref.Get()) shown->Hide(true);
    });
    popup->closeButton = &close->GetNode();
    popup->closeButton->SetActive(false);
    return popup;
}

void ConsentPopup::OnShowing(const std::vector<std::any>& inData) {
    // The pointer form of any_cast gives null for another type instead of throwing, so empty or
    // unexpected data counts as the first question.
    const std::string* mode = inData.empty() ? nullptr : std::any_cast<std::string>(&inData.front());
    const bool reviewing = mode != nullptr && *mode == kReview;
    // The first question must be answered; a review may be left as it is.
    canAndroidBackClosePopup = reviewing;
    if (closeButton != nullptr) closeButton->SetActive(reviewing);
    if (choiceText == nullptr) return;
    choiceText->GetNode().SetActive(reviewing);
    if (reviewing) {
        // Instance() can create a manager; checking Exists() first keeps a mere look at the choice
        // from doing so.
        const MobileAdsManager* ads = MobileAdsManager::Exists() ? MobileAdsManager::Instance() : nullptr;
        choiceText->text = ChoiceLine(ads != nullptr ? ads->ConsentStatus() : ConsentType::Unknown);
        host::RectTransform& row = choiceText->GetNode().Transform();
        // Set after the text, because the height is worked out from the text and the row's width.
        row.sizeDelta.y = PopupLayout::RowHeightFor(*choiceText, row.sizeDelta.x, kChoiceHeight);
    }
}

}  // namespace Larkspur
