#include "game/app/App.h"

#include <cstdint>
#include <iostream>
#include <memory>

#include "framework/save/SaveManager.h"
#include "game/app/ScriptSource.h"
#include "game/app/ShutdownSignal.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"
#include "host/services/Random.h"
#include "host/ui/PointerRouter.h"

namespace Larkspur::Tanglewire {

namespace {

using Larkspur::SaveManager;

bool StopRequested() {
    return ShutdownSignal::Received() || host::Application::IsQuitRequested();
}

// Counted headless runs and the window's real-time run: frames until something asks to stop.
struct UntilStopped : host::FrameClient {
    bool BeginFrame() override { return !StopRequested(); }
};

// A script's commands feed each frame's input.
struct ScriptFrames : host::FrameClient {
    explicit ScriptFrames(ScriptDriver& d) : driver(d) {}
    ScriptDriver& driver;
    bool BeginFrame() override { return driver.PrepareFrame(); }
};

// Everything one run owns, torn down in order by Shutdown.
struct Run {
    explicit Run(const AppOptions& o) : options(o) {}
    const AppOptions& options;
    std::unique_ptr<host::Platform> platform;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    AppServices services;
    LogTap log;
    bool failed = false;

    bool Screenshot(const std::string& path) {
        bool ok = platform->Screenshot(*scene, path);
        failed = failed || !ok;
        return ok;
    }

    host::LoopSettings FixedStep(int64_t maxFrames) const { return {options.frameStep, maxFrames}; }

    int RunScript() {
        auto source = ScriptSource::Open(options.script);
        if (!source) {
            std::cerr << "tanglewire: cannot read script " << options.script << '\n';
            return 2;
        }
        ScriptDriver driver(*scene, *router, services, log, options.frameStep, std::cout, std::cerr);
        driver.screenshot = [this](const std::string& path) { return Screenshot(path); };
        driver.stopRequested = StopRequested;
        if (platform->HasWindow()) {
            driver.resize = [this](int width, int height, std::optional<host::Rect> safeArea) {
                platform->ResizeWindow(width, height);
                if (safeArea) host::Display::SetSafeArea(host::Display::FromTopLeft(*safeArea));
            };
        }
        driver.Start(source->Stream());
        ScriptFrames frames(driver);
        platform->Run(*scene, *router, FixedStep(-1), frames);
        return ExitCodeFor(driver.Result(), driver.ScreenshotFailed());
    }

    void RunFrames() {
        UntilStopped client;
        if (options.headless) platform->Run(*scene, *router, FixedStep(options.frames), client);
        else platform->Run(*scene, *router, {0, options.framesGiven ? options.frames : -1}, client);
    }

    // True when the last save could not write the file (the run's progress is not on disk).
    bool Shutdown() {
        bool saveFailed = false;
        if (scene) {
            scene->ApplicationPause(true);
            saveFailed = SaveManager::Exists() && SaveManager::Instance()->LastSaveFailed();
            router.reset();
            scene.reset();  // every OnDestroy runs here (a save that holds nothing new writes nothing)
        }
        platform.reset();
        return saveFailed;
    }
};

void ApplySafeArea(const AppOptions& o) {
    if (!o.safeArea) return;
    host::Display::SetSafeArea(host::Display::FromTopLeft(*o.safeArea));
}

}  // namespace

int RunApp(int argc, char** argv) {
    AppOptions options;
    std::string error;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!ParseAppOptions(args, options, error)) {
        std::cerr << "tanglewire: " << error << '\n' << AppUsage();
        return 2;
    }
    if (options.help) {
        std::cout << AppUsage();
        return 0;
    }
    host::Log::SetEcho(!options.quiet);
    ShutdownSignal::Install();
    host::Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) host::Application::SetPersistentDataPath(options.dataDir);
    if (options.seed) host::Random::Seed(*options.seed);

    Run run(options);
    host::PlatformSettings settings;
    settings.headless = options.headless;
    settings.dpi = options.dpi;
    if (options.headless || options.displayGiven) {
        settings.width = options.displayWidth;
        settings.height = options.displayHeight;
        settings.sizeGiven = true;
    }
    run.platform = host::Platform::Open(settings);
    if (!run.platform) {
        // The backend has logged why (no display to reach, say); this line says what to do.
        std::cerr << "tanglewire: no window could be opened; run with --headless to play without one, "
                     "or on a virtual display: xvfb-run -a tanglewire ...\n";
        run.Shutdown();
        return 1;
    }
    ApplySafeArea(options);

    run.scene = std::make_unique<host::Scene>();
    run.router = std::make_unique<host::PointerRouter>(*run.scene);
    if (SceneBuilder builder = CurrentSceneBuilder()) builder(*run.scene, options, run.services);
    // The log says so too, but a player sees the window, not the log.
    if (SaveManager::Exists() && SaveManager::Instance()->IsFolderTaken())
        run.platform->SetTitle(settings.title + " (not saving: another copy of the game is open)");

    int status = 0;
    if (!options.script.empty()) status = run.RunScript();
    else run.RunFrames();

    if (!options.screenshot.empty() && status != 2) run.Screenshot(options.screenshot);
    if (status == 0 && run.failed) status = 1;
    if (run.Shutdown()) {
        std::cerr << "tanglewire: the save file could not be written (see the log)\n";
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace Larkspur::Tanglewire
