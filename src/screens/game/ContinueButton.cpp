/*
 * Offers a shortcut to the level FindContinueLevel picks and hides it when there is none. Build
 * makes the pill hidden, and Start and each showing of the screen call Refresh, which sets its
 * visibility from a fresh lookup. No choice is stored between lookups.
 */
#include "screens/game/ContinueButton.h"

#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/ui/Button.h"
#include "progress/ContinueLevel.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"
#include "screens/game/GameLook.h"
#include "framework/navigation/Screen.h"

namespace Larkspur::Tanglewire {

namespace {

std::optional<LevelChoice> CurrentChoice() {
    // A missing manager counts as having no level to continue, so the pill stays hidden instead of
    // the lookup failing.
    if (!GameManager::Exists() || !Preferences::Exists()) return std::nullopt;
    return FindContinueLevel(*GameManager::Instance(), *Preferences::Instance());
}

}  // namespace

ContinueButton* ContinueButton::Build(host::Node& menu, Screen& screen) {
    host::Node* pill = menu.CreateChild("continue_button");
    pill->Transform().sizeDelta = {600, Look::kPillHeight};
    pill->SetAsFirstSibling();  // the column stacks from the top: Continue sits over Play
    host::Button* button = Look::AddPillButton(*pill, "Continue", false);
    // The component sits on the menu, not on the pill, so hiding the pill does not switch off the
    // code that has to show it again.
    auto* self = menu.AddComponent<ContinueButton>();
    self->button = pill;
    pill->SetActive(false);
    host::Ref<ContinueButton> ref(self);
    button->onClick.Add([ref] {
        if (ref) ref->Continue();
    });
    screen.showTransition.onTransition.Add([ref] {
        if (ref) ref->Refresh();
    });
    return self;
}

void ContinueButton::Start() {
    Refresh();
}

void ContinueButton::Refresh() {
    if (button != nullptr) button->SetActive(CurrentChoice().has_value());
}

void ContinueButton::Continue() {
    // Asked again at the press: the answer may have changed since the screen was shown.
    if (auto choice = CurrentChoice())
        GameManager::Instance()->StartLevel(choice->pack, choice->level);
    else
        Refresh();
}

}  // namespace Larkspur::Tanglewire
