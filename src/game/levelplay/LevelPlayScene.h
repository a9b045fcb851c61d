#pragma once
// The `--level FILE` scene: one level file played through the real level flow, as the only level
// of a one-pack catalogue. It has the board with its three counters, the "hint_button" (with the
// hint count), "undo_button", "reset_button", "prev_level_button" and "next_level_button", the
// popups "level_complete" (buttons "next_level", "replay", "back_to_level_list",
// "back_to_bundle_list") and "not_enough_hints" (button "not_enough_hints_ok"), and the save and
// sound managers, so progress and the unfinished board persist in the data folder. There are no
// screens and no ads.
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"

namespace host {
class Scene;
}

namespace Larkspur::Tanglewire {

void BuildLevelPlayScene(host::Scene& scene, const AppOptions& options, AppServices& services);

// Wraps the installed scene builder: with --level the level scene is built, otherwise the
// builder that was installed before.
void InstallLevelPlay();

}  // namespace Larkspur::Tanglewire
