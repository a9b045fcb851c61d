#pragma once
// The game's front end: the options, the scene builder hook, and the program's entry, which
// checks the options and starts a GameRun (the desktop's and the page's alike).
//   tanglewire [--headless] [--script FILE] [--screenshot FILE.png] ... (see AppUsage)
#include <functional>

#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"

namespace host {
class Scene;
}

namespace Larkspur::Tanglewire {

// Builds the game into an empty scene and fills in the services the script driver reads.
using SceneBuilder = std::function<void(host::Scene&, const AppOptions&, AppServices&)>;

// Replaces the scene that runs (by default none: main installs the game).
void InstallSceneBuilder(SceneBuilder builder);
SceneBuilder CurrentSceneBuilder();

// The whole program; returns the exit status (0 fine, 1 a failure at run time, 2 bad usage or a
// script error).
int RunApp(int argc, char** argv);

}  // namespace Larkspur::Tanglewire
