#pragma once
// One run of the game, the same on every backend (headless, the desktop window, the page):
// options, then the backend's services, then the scene, then the loop. A script given with
// --script plays through the loop; the page can also hand the running game scripts at any time.
// Every run ends in order: the scene is paused, then destroyed (so every saveable writes), then
// the backend's services are taken back, then the backend (window, audio, fonts) closes.
#include <memory>
#include <optional>
#include <string>

#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "host/platform/Platform.h"

namespace host {
class PointerRouter;
class Scene;
}  // namespace host

namespace Larkspur::Tanglewire {

class ScriptDriver;
class ScriptSource;

class GameRun {
public:
    explicit GameRun(AppOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Starts the run and plays it. A blocking loop (desktop, headless) plays to its end and the
    // run shuts down: the exit status (0 fine, 1 a failure at run time, 2 a script error). A loop
    // that goes on after this returns (the page) keeps the run alive: 0.
    int Start();

private:
    struct Frames;
    bool Open();
    void BuildScene();
    // The script of --script, ready to feed the loop's frames; false when it cannot be read.
    bool PrepareScript();
    host::LoopSettings Loop() const;
    void LoopEnded();
    // A script handed over by the page, between two of its frames; what it printed.
    std::string RunScriptText(const std::string& text);
    // A script's resize: the display's new size in pixels and its safe area from the top left.
    void Resize(int width, int height, std::optional<host::Rect> safeAreaFromTop);
    bool Screenshot(const std::string& path);
    // --frame-times: one line a frame, its number (from 1) and its work in milliseconds.
    bool WriteFrameTimes() const;
    // After the last frame: the final screenshot, then the shutdown; the exit status.
    int Finish(int status);
    // True when the last save could not write the file (the run's progress is not on disk).
    bool Shutdown();

    AppOptions options_;
    std::unique_ptr<LogTap> log_;  // from the very start, for a script's first dump
    std::unique_ptr<host::Platform> platform_;
    std::unique_ptr<host::InstalledServices> installed_;
    std::unique_ptr<host::Scene> scene_;
    std::unique_ptr<host::PointerRouter> router_;
    AppServices services_;
    std::unique_ptr<ScriptSource> source_;
    std::unique_ptr<ScriptDriver> driver_;
    std::unique_ptr<Frames> frames_;
    bool returned_ = false;  // Start has handed the loop over and come back
    bool loopEnded_ = false;
    bool failed_ = false;  // a screenshot could not be written
};

}  // namespace Larkspur::Tanglewire
