#pragma once
// Plays a script of input against a running scene, one command per line (see docs/driver.md):
// frames, waits, pointer presses/moves/releases in top-left display pixels, board cells,
// clicks on named buttons, the back key, pause/resume, screenshots, state dumps and quit.
// A bad line prints "script error: LINE: reason" to the error stream and stops the script.
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Vec.h"

namespace host {
class Scene;
class PointerRouter;
}  // namespace host

namespace Larkspur::Tanglewire {

struct AppServices;
class LogTap;

class ScriptDriver {
public:
    enum class Outcome {
        Finished,   // every command ran
        Quit,       // the script said quit, or the game asked to quit
        Error,      // a bad line; exit status 2
    };

    ScriptDriver(host::Scene& scene, host::PointerRouter& router, AppServices& services, LogTap& log, float frameStep,
                 std::ostream& out, std::ostream& err);

    // One frame of the game; by default the scene ticks by the frame step. A window adds its
    // event pump and drawing.
    std::function<void()> frame;
    // Writes a screenshot; empty when the run cannot take one (then the command fails).
    std::function<bool(const std::string& path)> screenshot;
    // Checked after every frame: true ends the script as if it said quit (signals, Application::Quit).
    std::function<bool()> stopRequested;

    // Runs the whole script, calling `frame` for each of its frames.
    Outcome Run(std::istream& script);

    // The same script a frame at a time, for a loop that belongs to someone else: Start, then
    // PrepareFrame before every frame (it runs the commands up to the next frame) until it
    // returns false; Result then says how the script ended.
    void Start(std::istream& script);
    bool PrepareFrame();
    Outcome Result() const { return outcome_; }
    // Whether a screenshot command failed to write its file.
    bool ScreenshotFailed() const { return screenshotFailed_; }

private:
    struct Failure {
        std::string reason;
    };
    // Runs one line; a failure message for a bad line, nothing on success.
    std::optional<Failure> Execute(const std::vector<std::string>& words, bool& quit);
    // Queues frames (and, with Later, input between them) behind the current command; true
    // unless the run has stopped.
    bool Frames(long long count);
    void Later(std::function<void()> action);
    bool End(Outcome outcome);
    host::Vec2 FromTopLeft(double x, double y) const;
    std::optional<host::Vec2> Cell(const std::string& row, const std::string& col, std::string& reason) const;

    host::Scene& scene_;
    host::PointerRouter& router_;
    AppServices& services_;
    LogTap& log_;
    float frameStep_;
    std::ostream& out_;
    std::ostream& err_;
    // What the current command still has to do: an action, then that many frames.
    struct Step {
        std::function<void()> action;
        long long frames = 0;
    };
    std::deque<Step> steps_;
    std::istream* script_ = nullptr;
    int line_ = 0;
    Outcome outcome_ = Outcome::Finished;
    bool ended_ = true;
    bool frameRan_ = false;
    bool stopped_ = false;
    bool screenshotFailed_ = false;
};

// Runs a script text against a scene in-process and captures what it prints (tests).
struct ScriptRun {
    ScriptDriver::Outcome outcome;
    int exitCode;
    std::string out;
    std::string err;
};
ScriptRun RunScriptText(std::string_view script, host::Scene& scene, AppServices& services, LogTap& log,
                        float frameStep = 1.0f / 60.0f);

// The exit status for an outcome: 2 for a script error, 1 when a screenshot failed, else 0.
int ExitCodeFor(ScriptDriver::Outcome outcome, bool screenshotFailed);

}  // namespace Larkspur::Tanglewire
