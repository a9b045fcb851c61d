#include "game/app/GameRun.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "framework/save/SaveManager.h"
#include "framework/text/Strings.h"
#include "game/app/App.h"
#include "game/app/LanguageChoice.h"
#include "game/app/ScriptSource.h"
#include "game/app/ShutdownSignal.h"
#include "game/driver/ScriptDriver.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/services/Random.h"
#include "host/ui/PointerRouter.h"

namespace Larkspur::Tanglewire {

namespace {

bool StopRequested() {
    return ShutdownSignal::Received() || host::Application::IsQuitRequested();
}

}  // namespace

// A script's commands feed each frame's input; without one, frames run until something asks to stop.
// With --frame-times a frame's work is the wall time from its start to the next frame's: the
// script's input, the tick and the drawing (a headless loop does nothing else in between).
struct GameRun::Frames final : host::FrameClient {
    using Clock = std::chrono::steady_clock;
    Frames(GameRun& r, ScriptDriver* d, bool timed) : run(r), driver(d), timed(timed) {}
    GameRun& run;
    ScriptDriver* driver;
    bool timed;
    std::optional<Clock::time_point> started;
    std::vector<double> workMs;

    bool BeginFrame() override {
        if (timed) NoteFrameEnd();
        bool go = driver != nullptr ? driver->PrepareFrame() : !StopRequested();
        if (!go) started.reset();  // the loop ends here: no frame follows
        return go;
    }
    void LoopEnded() override {
        if (timed) NoteFrameEnd();
        run.LoopEnded();
    }
    void NoteFrameEnd() {
        const Clock::time_point now = Clock::now();
        if (started) workMs.push_back(std::chrono::duration<double, std::milli>(now - *started).count());
        started = now;
    }
};

GameRun::GameRun(AppOptions options) : options_(std::move(options)) {
    if (!options_.script.empty()) log_ = std::make_unique<LogTap>();
}

GameRun::~GameRun() {
    Shutdown();
}

int GameRun::Start() {
    host::Log::SetEcho(!options_.quiet);
    host::Application::SetHeadless(options_.headless);
    if (options_.seed) host::Random::Seed(*options_.seed);
    if (!Open()) {
        // The backend has logged why (no display to reach, say); this line says what to do.
        std::cerr << "tanglewire: no window could be opened; run with --headless to play without one, "
                     "or on a virtual display: xvfb-run -a tanglewire ...\n";
        Shutdown();
        return 1;
    }
    BuildScene();
    if (!options_.script.empty() && !PrepareScript()) return Finish(2);

    frames_ = std::make_unique<Frames>(*this, driver_.get(), !options_.frameTimes.empty());
    platform_->Run(*scene_, *router_, Loop(), *frames_);
    returned_ = true;
    if (!loopEnded_) return 0;  // the page runs the frames from here on
    return Finish(driver_ ? ExitCodeFor(driver_->Result(), driver_->ScreenshotFailed()) : 0);
}

bool GameRun::Open() {
    host::PlatformSettings settings;
    settings.headless = options_.headless;
    settings.dpi = options_.dpi;
    settings.safeAreaGiven = options_.safeArea.has_value();
    settings.paintEveryFrame = !options_.frameTimes.empty();
    if (options_.headless || options_.displayGiven) {
        settings.width = options_.displayWidth;
        settings.height = options_.displayHeight;
        settings.sizeGiven = true;
    }
    platform_ = host::Platform::Open(settings);
    if (!platform_) return false;
    installed_ = std::make_unique<host::InstalledServices>(platform_->TakeServices());
    // What the run was given wins over the backend's own.
    if (!options_.dataDir.empty()) host::Application::SetPersistentDataPath(options_.dataDir);
    if (options_.safeArea) host::Display::SetSafeArea(host::Display::FromTopLeft(*options_.safeArea));
    return true;
}

void GameRun::BuildScene() {
    scene_ = std::make_unique<host::Scene>();
    router_ = std::make_unique<host::PointerRouter>(*scene_);
    Strings::Use(ChooseLanguage(options_, host::Application::PersistentDataPath() + "/save.json"));
    if (SceneBuilder builder = CurrentSceneBuilder()) builder(*scene_, options_, services_);
    // The log says so too, but a player sees the window, not the log.
    if (SaveManager::Exists() && SaveManager::Instance()->IsFolderTaken())
        platform_->SetTitle(host::PlatformSettings{}.title +
                            " (not saving: another copy of the game is open)");
    platform_->AcceptScripts([this](const std::string& text) { return RunScriptText(text); });
}

bool GameRun::PrepareScript() {
    source_ = ScriptSource::Open(options_.script);
    if (!source_) {
        std::cerr << "tanglewire: cannot read script " << options_.script << '\n';
        return false;
    }
    driver_ = std::make_unique<ScriptDriver>(*scene_, *router_, services_, *log_, options_.frameStep,
                                             std::cout, std::cerr);
    driver_->screenshot = [this](const std::string& path) { return Screenshot(path); };
    driver_->stopRequested = StopRequested;
    driver_->resize = [this](int w, int h, std::optional<host::Rect> safe) { Resize(w, h, safe); };
    driver_->Start(source_->Stream());
    return true;
}

host::LoopSettings GameRun::Loop() const {
    if (driver_ || options_.headless) return {options_.frameStep, driver_ ? -1 : options_.frames};
    // A window keeps real time unless its frames are paced whatever their step (the page's).
    const bool fixed = options_.frameStepGiven && platform_->PacesFixedSteps();
    return {fixed ? options_.frameStep : 0.0f, options_.framesGiven ? options_.frames : -1};
}

void GameRun::LoopEnded() {
    loopEnded_ = true;
    // A loop that ends after Start came back (the page's) leaves the game paused, its save written.
    if (returned_ && scene_) scene_->ApplicationPause(true);
}

std::string GameRun::RunScriptText(const std::string& text) {
    LogTap log;  // the lines logged while the script runs
    std::ostringstream printed;
    std::istringstream script(text);
    ScriptDriver driver(*scene_, *router_, services_, log, options_.frameStep, printed, printed);
    driver.frame = [this] {
        scene_->Tick(options_.frameStep);
        platform_->Present(*scene_);
    };
    driver.resize = [this](int w, int h, std::optional<host::Rect> safe) { Resize(w, h, safe); };
    // The page has no files to write pictures to: its scripts take no screenshots.
    driver.Run(script);
    return printed.str();
}

void GameRun::Resize(int width, int height, std::optional<host::Rect> safeAreaFromTop) {
    platform_->ResizeDisplay(width, height);
    if (safeAreaFromTop) host::Display::SetSafeArea(host::Display::FromTopLeft(*safeAreaFromTop));
}

bool GameRun::Screenshot(const std::string& path) {
    bool ok = platform_->Screenshot(*scene_, path);
    failed_ = failed_ || !ok;
    return ok;
}

bool GameRun::WriteFrameTimes() const {
    std::ofstream out(options_.frameTimes);
    for (size_t i = 0; i < frames_->workMs.size() && out; ++i)
        out << i + 1 << ' ' << frames_->workMs[i] << '\n';
    if (out.flush()) return true;
    host::Log::Error("[GameRun] Could not write the frame times to " + options_.frameTimes);
    return false;
}

int GameRun::Finish(int status) {
    if (!options_.screenshot.empty() && status != 2) Screenshot(options_.screenshot);
    if (!options_.frameTimes.empty() && frames_ && !WriteFrameTimes()) failed_ = true;
    if (status == 0 && failed_) status = 1;
    if (Shutdown()) {
        std::cerr << "tanglewire: the save file could not be written (see the log)\n";
        if (status == 0) status = 1;
    }
    return status;
}

bool GameRun::Shutdown() {
    bool saveFailed = false;
    if (scene_) {
        scene_->ApplicationPause(true);
        saveFailed = SaveManager::Exists() && SaveManager::Instance()->LastSaveFailed();
        driver_.reset();
        router_.reset();
        scene_.reset();  // every OnDestroy runs here
    }
    installed_.reset();
    platform_.reset();
    return saveFailed;
}

}  // namespace Larkspur::Tanglewire
