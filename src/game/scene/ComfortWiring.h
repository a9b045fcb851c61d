#pragma once
// The player's comforts wired into the scene: the settings rows "symbols_toggle" ("Symbols on
// dots", kept in Preferences), "preferences_button" ("Preferences", which opens the panel of the
// look and feel) and "privacy_button" ("Ad privacy", which opens the consent question again), the
// board following the symbols preference, and the look following the others.
#include <string>
#include <vector>

namespace host {
class Node;
}

namespace Larkspur {
struct SettingsRow;
}

namespace Larkspur::Tanglewire {

class GameGrid;

inline const std::string kPreferencesPopupId = "preferences";

// The privacy row is left out when there is no consent popup to open.
std::vector<SettingsRow> ComfortSettingsRows(const std::string& consentPopupId);
// The Preferences panel's switches: "theme_toggle" (light theme), "reduce_motion_toggle",
// "large_text_toggle", where the device can vibrate "vibration_toggle", and "language_button".
std::vector<SettingsRow> PreferencesPanelRows();
// The panel's language button ("language_button", last of its rows) steps through following the
// system and every shipped language; the choice speaks from the next start.
void WireLanguageButton(host::Node& panelRoot);

// Once the managers are alive: the board shows the saved choice and follows every change.
void WireSymbols(GameGrid& board);
// Once the managers are alive: the theme, the text size and the motion switch take the saved
// choices and follow every change; with a vibrator, a joined pair and a solved level buzz.
void WireComforts(GameGrid& board);

// The dump's "preferences" section: {"symbols":bool,"guide_done":bool,"theme":"dark"|"light",
// "reduce_motion":bool,"large_text":bool,"vibration":bool}, or null without them.
std::string PreferencesDumpJson();

}  // namespace Larkspur::Tanglewire
