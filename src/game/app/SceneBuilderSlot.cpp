// The one scene builder both front ends (the desktop's and the page's) start.
#include "game/app/App.h"

namespace Larkspur::Tanglewire {

namespace {

// Empty until the game installs its scene (main does, before RunApp).
SceneBuilder& Slot() {
    static SceneBuilder builder;
    return builder;
}

}  // namespace

void InstallSceneBuilder(SceneBuilder builder) {
    Slot() = std::move(builder);
}

SceneBuilder CurrentSceneBuilder() {
    return Slot();
}

}  // namespace Larkspur::Tanglewire
