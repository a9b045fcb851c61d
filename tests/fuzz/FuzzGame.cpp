/*
 * Builds and tears down the game scene inside the fuzzing process. PrepareProcess comes before
 * Start, because it points the persistent data path at the target's own folder.
 */
#include "FuzzGame.h"

#include <filesystem>

#include "game/scene/GameScene.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"

namespace fuzzgame {

void Game::Start() {
    options.headless = true;
    options.quiet = true;
    scene = std::make_unique<host::Scene>();
    router = std::make_unique<host::PointerRouter>(*scene);
    services = {};
    Larkspur::Tanglewire::BuildGameScene(*scene, options, services);
}

void Game::Stop() {
    if (!scene) return;
    scene->ApplicationPause(true);
    // The router was built on the scene, so it goes before it.
    router.reset();
    scene.reset();
}

const std::string& PrepareProcess(const std::string& purpose) {
    // The static runs its initialiser once, so the first purpose passed fixes the folder and later
    // ones are ignored.
    static const std::string folder = [&] {
        std::string path = (std::filesystem::current_path() / (purpose + "-data")).string();
        std::filesystem::create_directories(path);
        host::Log::SetEcho(false);
        host::Application::SetHeadless(true);
        host::Application::SetPersistentDataPath(path);
        host::Display::Set(1080, 1920, 320);
        return path;
    }();
    return folder;
}

}  // namespace fuzzgame
