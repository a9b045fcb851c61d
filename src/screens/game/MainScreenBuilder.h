#pragma once
// The home screen's look: the game's title, a big pill "Play" button ("play_button", on to the
// bundle screen), above it "Continue" ("continue_button", while there is a level to go on
// with) and a row of round buttons: settings ("settings_button", opens the popup
// kSettingsPopupId), rate us ("rate_button") and more games ("more_games_button").
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class MainScreen;

inline constexpr const char* kSettingsPopupId = "settings";

// Fills `root` (a node under the canvas) and adds the screen "main" to it.
MainScreen* BuildMainScreen(host::Node& root);

}  // namespace Larkspur::Tanglewire
