#pragma once
// The whole game assembled into a scene, in the creation order of its components: the managers
// (save, events, game, screens, popups, sound, ads, logger, main-thread queue), then the
// interface (the screens "main", "bundles", "pack_levels", "game", the top bar, and the popups),
// wired from the design-time data under assets/. Built inactive, then switched on, so every
// component wakes with its fields set. Tests, the script driver and the window all use it.

namespace host {
class Scene;
}

namespace Larkspur::Tanglewire {

struct AppOptions;
struct AppServices;

void BuildGameScene(host::Scene& scene, const AppOptions& options, AppServices& services);

// Makes BuildGameScene the app's scene.
void InstallGameScene();

}  // namespace Larkspur::Tanglewire
