#pragma once
// A stand-in scene shown until the game's own scene builder is installed.
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"

namespace host {
class Scene;
}

namespace Larkspur::Tanglewire {

void BuildPlaceholderScene(host::Scene& scene, const AppOptions& options, AppServices& services);

}  // namespace Larkspur::Tanglewire
