// The game's front end in the browser page: the page passes its query parameters as the same
// options the desktop binary takes, checked the same way, the scene is built the same way, and the
// page's platform runs the frames after this returns. The run lives as long as the page; the page
// keeps the save folder in the browser's storage, and the scene is built only once the page has
// put the kept save back (another tab may have to hand it over first).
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
#include "host/web/WebPlatform.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr const char* kSaveDir = "/save";

// The page never ends the loop itself; the game's quit does not either, as the page's platform takes
// it (a page cannot close) and requests none.
struct UntilQuit : host::FrameClient {
    bool BeginFrame() override { return !host::Application::IsQuitRequested(); }
    void LoopEnded() override {
        if (scene) scene->ApplicationPause(true);
    }
    host::Scene* scene = nullptr;
};

struct WebRun {
    AppOptions options;
    bool fixedStep = false;
    std::unique_ptr<host::Platform> platform;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    AppServices services;
    UntilQuit client;

    // Builds the scene and hands its frames to the page.
    void Start() {
        host::Log::SetEcho(!options.quiet);
        host::Application::SetPersistentDataPath(options.dataDir.empty() ? kSaveDir : options.dataDir);
        if (options.seed) host::Random::Seed(*options.seed);

        host::PlatformSettings settings;
        settings.dpi = options.dpi;
        if (options.displayGiven) {
            settings.width = options.displayWidth;
            settings.height = options.displayHeight;
            settings.sizeGiven = true;
        }
        if (options.safeArea) host::WebPlatform::KeepSafeArea();
        platform = host::Platform::Open(settings);
        if (options.safeArea) {
            // Given from the top left like the script; the host's origin is the bottom left.
            const host::Rect& s = *options.safeArea;
            host::Display::SetSafeArea(
                {s.x, static_cast<float>(host::Display::Height()) - s.y - s.height, s.width, s.height});
        }

        scene = std::make_unique<host::Scene>();
        router = std::make_unique<host::PointerRouter>(*scene);
        client.scene = scene.get();
        if (SceneBuilder builder = CurrentSceneBuilder()) builder(*scene, options, services);
        host::WebPlatform::SetScriptRunner([this](const std::string& text) { return RunScript(text); });
        platform->Run(*scene, *router, {fixedStep ? options.frameStep : 0.0f, -1}, client);
    }

    // Runs a script against the running game at the fixed step, between two of the page's
    // frames; what it prints, dumps and errors, in order.
    std::string RunScript(const std::string& text) {
        LogTap log;  // the lines logged while the script runs
        std::ostringstream printed;
        std::istringstream script(text);
        ScriptDriver driver(*scene, *router, services, log, options.frameStep, printed, printed);
        driver.frame = [this] {
            scene->Tick(options.frameStep);
            host::WebPlatform::Present();
        };
        driver.Run(script);
        return printed.str();
    }
};

}  // namespace

int RunApp(int argc, char** argv) {
    // The page's run outlives this call: the browser drives its frames after main returns.
    static WebRun run;
    std::string error;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!ParseAppOptions(args, run.options, error)) {
        // The same words the desktop binary exits with, on the page instead of "Loading…".
        std::cerr << "tanglewire: " << error << '\n';
        host::WebPlatform::ReportStartError("tanglewire: " + error);
        return 2;
    }
    // fixed_dt steps every frame by the same game time, as --dt does headless.
    run.fixedStep = std::find(args.begin(), args.end(), "--dt") != args.end();
    host::WebPlatform::WhenSaveReady([] { run.Start(); });
    return 0;
}

}  // namespace Larkspur::Tanglewire
