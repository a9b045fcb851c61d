#include "game/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "game/app/ScriptSource.h"
#include "game/app/ShutdownSignal.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "host/audio/Mixer.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlMixer.h"
#include "host/sdl/SdlWindow.h"
#include "host/services/Random.h"
#include "host/time/Clock.h"
#include "host/ui/PointerRouter.h"

namespace Larkspur::Tanglewire {

namespace {

// Empty until the game installs its scene (main does, before RunApp).
SceneBuilder& Builder() {
    static SceneBuilder builder;
    return builder;
}

bool StopRequested() {
    return ShutdownSignal::Received() || host::Application::IsQuitRequested();
}

// Everything one run owns, torn down in order by Shutdown.
struct Run {
    explicit Run(const AppOptions& o) : options(o) {}
    const AppOptions& options;
    std::unique_ptr<host::SdlFonts> fonts;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    AppServices services;
    LogTap log;
    bool failed = false;

    bool Screenshot(const std::string& path) {
        bool ok = window ? window->Screenshot(*scene, path)
                         : host::OffscreenRenderer::Screenshot(*scene, path, *fonts);
        failed = failed || !ok;
        return ok;
    }

    // The frame of a scripted or counted run: fixed step; a window also pumps and draws.
    void FixedFrame() {
        if (window && !window->PumpEvents(*scene, *router)) host::Application::Quit();
        scene->Tick(options.frameStep);
        if (window) window->Present(*scene);
    }

    int RunScript() {
        auto source = ScriptSource::Open(options.script);
        if (!source) {
            std::cerr << "tanglewire: cannot read script " << options.script << '\n';
            return 2;
        }
        ScriptDriver driver(*scene, *router, services, log, options.frameStep, std::cout, std::cerr);
        driver.frame = [this] { FixedFrame(); };
        driver.screenshot = [this](const std::string& path) { return Screenshot(path); };
        driver.stopRequested = StopRequested;
        if (window) {
            driver.resize = [this](int width, int height, std::optional<host::Rect> safeArea) {
                window->Resize(width, height);
                if (safeArea) host::Display::SetSafeArea(host::Display::FromTopLeft(*safeArea));
            };
        }
        ScriptDriver::Outcome outcome = driver.Run(source->Stream());
        return ExitCodeFor(outcome, driver.ScreenshotFailed());
    }

    void RunFrames() {
        for (int i = 0; i < options.frames && !StopRequested(); ++i) FixedFrame();
    }

    // Real time until the window closes (or a frame count runs out).
    void RunWindow() {
        double last = host::Time::RealtimeSinceStartup();
        for (int n = 0; !StopRequested(); ++n) {
            if (options.framesGiven && n >= options.frames) break;
            if (!window->PumpEvents(*scene, *router)) break;
            double now = host::Time::RealtimeSinceStartup();
            float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            scene->Tick(dt);
            window->Present(*scene);
            // Without vsync (software drivers) keep to about 60 frames a second.
            double spent = host::Time::RealtimeSinceStartup() - now;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }

    void Shutdown() {
        if (scene) {
            scene->ApplicationPause(true);
            router.reset();
            scene.reset();  // every OnDestroy runs here
        }
        host::Mixer::Install(nullptr);
        host::TextMeasure::Install(nullptr);
        window.reset();
        fonts.reset();
        SDL_Quit();
    }
};

void ApplySafeArea(const AppOptions& o) {
    if (!o.safeArea) return;
    host::Display::SetSafeArea(host::Display::FromTopLeft(*o.safeArea));
}

}  // namespace

void InstallSceneBuilder(SceneBuilder builder) {
    Builder() = std::move(builder);
}
SceneBuilder CurrentSceneBuilder() {
    return Builder();
}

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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    host::Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) host::Application::SetPersistentDataPath(options.dataDir);
    if (options.seed) host::Random::Seed(*options.seed);

    Run run(options);
    // The same fonts measure text headless and windowed, so layout matches between them.
    run.fonts = std::make_unique<host::SdlFonts>();
    if (run.fonts->IsLoaded()) host::TextMeasure::Install(run.fonts.get());
    if (options.headless) {
        host::Display::Set(options.displayWidth, options.displayHeight, options.dpi);
        ApplySafeArea(options);
    } else {
        host::WindowSettings settings;
        if (options.displayGiven) {
            settings.width = options.displayWidth;
            settings.height = options.displayHeight;
        }
        run.window = host::SdlWindow::Open(settings, *run.fonts);
        if (!run.window) {
            std::cerr << "tanglewire: no window could be opened (try --headless)\n";
            run.Shutdown();
            return 1;
        }
        ApplySafeArea(options);
        if (auto mixer = host::SdlMixer::Open()) host::Mixer::Install(std::move(mixer));
    }

    run.scene = std::make_unique<host::Scene>();
    run.router = std::make_unique<host::PointerRouter>(*run.scene);
    if (SceneBuilder builder = Builder()) builder(*run.scene, options, run.services);

    int status = 0;
    if (!options.script.empty())
        status = run.RunScript();
    else if (options.headless)
        run.RunFrames();
    else
        run.RunWindow();

    if (!options.screenshot.empty() && status != 2) run.Screenshot(options.screenshot);
    if (status == 0 && run.failed) status = 1;
    run.Shutdown();
    return status;
}

}  // namespace Larkspur::Tanglewire
