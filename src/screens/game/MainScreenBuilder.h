#pragma once
// The home screen's look: the game's title, a column of big pill buttons ("main_menu", growing
// upward; "Continue" ("continue_button", while there is a level to go on with) over the "Play"
// button "play_button", on to the bundle screen, over "Daily" ("daily_button", the day's puzzle))
// and a row of round buttons: settings ("settings_button", opens the popup kSettingsPopupId), the
// statistics ("stats_button", opens kStatsPopupId), rate us ("rate_button") and more games
// ("more_games_button"). A further pill is a child of
// "main_menu" sized {600, Look::kPillHeight}, stacked in child order; the column grows upward.
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class MainScreen;

inline constexpr const char* kSettingsPopupId = "settings";

// Fills `root` (a node under the canvas) and adds the screen "main" to it.
MainScreen* BuildMainScreen(host::Node& root);

}  // namespace Larkspur::Tanglewire
