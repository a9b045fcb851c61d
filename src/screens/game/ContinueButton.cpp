#include "screens/game/ContinueButton.h"

#include "framework/navigation/Screen.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "progress/ContinueLevel.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"
#include "screens/game/BundleScreen.h"
#include "screens/game/GameLook.h"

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
    host::Button* button = Look::AddPillButton(*pill, Strings::Get("home.continue"), false);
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
    auto choice = CurrentChoice();
    if (!choice) {
        Refresh();
        return;
    }
    // Through the bundles and the pack's list, so the board leaves the back stack of the main
    // road and every way back from it lands where it does there.
    if (auto* bundles = GetScene().FindObjectOfType<BundleScreen>(true)) bundles->OpenPack(*choice->pack);
    GameManager::Instance()->StartLevel(choice->pack, choice->level);
}

}  // namespace Larkspur::Tanglewire
