#pragma once
// The player's comforts wired into the scene: the settings rows "symbols_toggle" ("Symbols on
// dots", kept in Preferences) and "privacy_button" ("Ad privacy", which opens the consent
// question again), and the board following the symbols preference.
#include <string>
#include <vector>

namespace Larkspur {
struct SettingsRow;
}

namespace Larkspur::Tanglewire {

class GameGrid;

// The privacy row is left out when there is no consent popup to open.
std::vector<SettingsRow> ComfortSettingsRows(const std::string& consentPopupId);

// Once the managers are alive: the board shows the saved choice and follows every change.
void WireSymbols(GameGrid& board);

// The dump's "preferences" section: {"symbols":bool,"guide_done":bool}, or null without them.
std::string PreferencesDumpJson();

}  // namespace Larkspur::Tanglewire
