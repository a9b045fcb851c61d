#pragma once
// The real game scene for in-process fuzz targets: headless, on a data folder of the target's
// own under the working folder, so a fuzzed save or script never touches anyone else's files.
#include <memory>
#include <string>

#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "host/scene/Scene.h"
#include "host/ui/PointerRouter.h"

namespace fuzzgame {

struct Game {
    Larkspur::Tanglewire::AppOptions options;
    Larkspur::Tanglewire::AppServices services;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;

    // Builds the scene the app builds (no window, no fonts, no audio device).
    void Start();
    // Pauses (every saveable writes save.json) and tears the scene down, as the app does.
    void Stop();
};

// Sets up the headless display and a data folder "<purpose>-data" under the working folder,
// once per process, and quiets the log; returns the folder.
const std::string& PrepareProcess(const std::string& purpose);

}  // namespace fuzzgame
