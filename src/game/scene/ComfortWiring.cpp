#include "game/scene/ComfortWiring.h"

#include "ads/ConsentPopup.h"
#include "board/GameGrid.h"
#include "framework/popups/PopupManager.h"
#include "framework/widgets/SettingsPopup.h"
#include "host/scene/Ref.h"
#include "progress/Preferences.h"

namespace Larkspur::Tanglewire {

std::vector<SettingsRow> ComfortSettingsRows(const std::string& consentPopupId) {
    std::vector<SettingsRow> rows;
    rows.push_back({.name = "symbols_toggle",
                    .label = "Symbols on dots",
                    .isOn = [] { return Preferences::Exists() && Preferences::Instance()->ShowSymbols(); },
                    .onToggled =
                        [](bool on) {
                            if (Preferences::Exists()) Preferences::Instance()->SetShowSymbols(on);
                        },
                    .onClick = {}});
    if (!consentPopupId.empty())
        rows.push_back({.name = "privacy_button",
                        .label = "Ad privacy",
                        .isOn = {},
                        .onToggled = {},
                        .onClick = [consentPopupId] {
                            if (PopupManager::Exists())
                                PopupManager::Instance()->Show(consentPopupId, ConsentPopup::ReviewData());
                        }});
    return rows;
}

void WireSymbols(GameGrid& board) {
    if (!Preferences::Exists()) return;
    Preferences* preferences = Preferences::Instance();
    board.SetShowSymbols(preferences->ShowSymbols());
    host::Ref<GameGrid> ref(&board);
    preferences->OnSymbolsChanged.Add([ref](bool on) {
        if (ref) ref->SetShowSymbols(on);
    });
}

std::string PreferencesDumpJson() {
    if (!Preferences::Exists()) return "null";
    const Preferences& p = *Preferences::Instance();
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return "{\"symbols\":" + flag(p.ShowSymbols()) + ",\"guide_done\":" + flag(p.GuideDone()) + "}";
}

}  // namespace Larkspur::Tanglewire
