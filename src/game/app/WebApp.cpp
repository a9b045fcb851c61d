// The game's front end in the browser page: the page passes its query parameters as the same
// options the desktop binary takes, the scene is built the same way, and the page's host runs
// the frames. The run lives as long as the page; the save is written on every pause (hidden tab).
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "game/app/App.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/services/Random.h"
#include "host/ui/PointerRouter.h"
#include "host/web/WebHost.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr const char* kFontDir = "/fonts";
constexpr const char* kSaveDir = "/save";  // kept in the browser's storage by the page

SceneBuilder& Builder() {
    static SceneBuilder builder;
    return builder;
}

struct WebRun {
    AppOptions options;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    AppServices services;

    // Runs a script against the running game; what it prints, dumps and errors in order.
    std::string RunScript(const std::string& text) {
        LogTap log;  // the lines logged while the script runs
        std::ostringstream printed;
        std::istringstream script(text);
        ScriptDriver driver(*scene, *router, services, log, options.frameStep, printed, printed);
        driver.screenshot = {};  // the page has no files to write pictures to
        driver.Run(script);
        return printed.str();
    }
};

}  // namespace

void InstallSceneBuilder(SceneBuilder builder) { Builder() = std::move(builder); }
SceneBuilder CurrentSceneBuilder() { return Builder(); }

int RunApp(int argc, char** argv) {
    // The page's run outlives this call: the browser drives its frames after main returns.
    static WebRun run;
    std::string error;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!ParseAppOptions(args, run.options, error)) {
        std::cerr << "tanglewire: " << error << '\n';
        return 2;
    }
    const AppOptions& options = run.options;
    host::Log::SetEcho(!options.quiet);
    host::Application::SetPersistentDataPath(options.dataDir.empty() ? kSaveDir : options.dataDir);
    if (options.seed) host::Random::Seed(*options.seed);

    host::WebHostSettings settings;
    if (std::find(args.begin(), args.end(), "--dt") != args.end()) settings.fixedStep = options.frameStep;
    settings.fixedDisplay = options.displayGiven;
    settings.fixedSafeArea = options.safeArea.has_value();
    host::WebHost::Install(kFontDir);
    if (options.displayGiven) host::Display::Set(options.displayWidth, options.displayHeight, options.dpi);
    host::WebHost::SyncDisplay(settings);
    if (options.safeArea) {
        const host::Rect& s = *options.safeArea;
        host::Display::SetSafeArea({s.x, static_cast<float>(host::Display::Height()) - s.y - s.height, s.width, s.height});
    }

    run.scene = std::make_unique<host::Scene>();
    run.router = std::make_unique<host::PointerRouter>(*run.scene);
    if (SceneBuilder builder = Builder()) builder(*run.scene, options, run.services);
    host::WebHost::SetScriptRunner([](const std::string& text) { return run.RunScript(text); });
    host::WebHost::Run(*run.scene, *run.router, settings);
    return 0;
}

}  // namespace Larkspur::Tanglewire
