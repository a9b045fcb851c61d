/*
 * Reads a script line by line and turns each command into pointer input, scene calls or printed
 * output. Execute does a command's first input at once and queues what must wait for later frames
 * in steps_. PrepareFrame works through that queue, reads the next line once it is empty, and
 * returns true whenever a frame is due; Run simply alternates it with `frame`. Start must come
 * first, because a new driver counts as ended. A bad line, a quit or the end of the text goes
 * through End, which fixes the outcome and drops queued steps.
 */
#include "game/driver/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/widgets/ToggleSlider.h"
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/driver/StateDump.h"
#include "host/math/FlipY.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/platform/Log.h"
#include "host/platform/NumberText.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerRouter.h"

namespace Larkspur::Tanglewire {

namespace {

// Splits on whitespace and knows no quoting, so a node name or file name with a space in it
// arrives as several arguments.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

template <class T>
bool Number(const std::string& text, T& out) {
    return host::ParseFiniteNumber(text, out);
}

// The first node called `name` that a player could press: active, not faded out, a button.
host::Node* FindClickable(host::Scene& scene, const std::string& name) {
    // The callback cannot stop the walk, so once a node is found the remaining visits return at
    // once and the first match stands.
    host::Node* found = nullptr;
    scene.ForEachNode([&](host::Node& n) {
        if (found != nullptr || n.Name() != name || !n.ActiveInHierarchy() || n.IsDestroyPending()) return;
        if (n.GetComponent<host::Button>() == nullptr || host::CanvasGroup::EffectiveAlpha(n) <= 0) return;
        found = &n;
    });
    return found;
}

// A settings switch a script names (the switch or the row holding it), and where a player's press
// flips it: the middle of the far half of its track.
struct SwitchPress {
    host::Node* node = nullptr;
    host::Vec2 point;
};

std::optional<SwitchPress> FindSwitchPress(host::Scene& scene, const std::string& name) {
    std::optional<SwitchPress> press;
    scene.ForEachNode([&](host::Node& n) {
        if (press || n.Name() != name || !n.ActiveInHierarchy() || n.IsDestroyPending()) return;
        if (host::CanvasGroup::EffectiveAlpha(n) <= 0) return;
        // The search takes in children, so the name may be that of a row around the switch. The
        // node returned is the named one, which lets the later reach test accept a hit anywhere
        // inside the row.
        const auto* toggle = n.GetComponentInChildren<ToggleSlider>();
        if (toggle == nullptr || toggle->handleSlideArea == nullptr) return;
        const host::Rect track = toggle->handleSlideArea->WorldRect();
        // For a track at x 100 and 80 wide, a switch that is off is pressed at 160 and one that is
        // on at 120.
        press = SwitchPress{&n, {track.x + track.width * (toggle->IsOn ? 0.25f : 0.75f), track.Center().y}};
    });
    return press;
}

// The node a tap at `point` would land on: the topmost element there, as the pointer sees it.
host::Node* TapTarget(const host::PointerRouter& router, host::Vec2 point) {
    host::Graphic* hit = router.Raycast(point);
    return hit != nullptr ? &hit->GetNode() : nullptr;
}

// A hit on a descendant counts too, as when a button's label is the topmost element at the point.
// No hit at all counts as not reached.
bool TapReaches(const host::PointerRouter& router, const host::Node& node, host::Vec2 point) {
    host::Node* target = TapTarget(router, point);
    return target != nullptr && (target == &node || target->IsChildOf(&node));
}

// "popups/level_complete_popup/backdrop": where a covering node sits, without the canvas root.
std::string PathOf(const host::Node& node) {
    std::string path = node.Name();
    for (const host::Node* n = node.Parent(); n != nullptr && n->Parent() != nullptr; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

// Hundredths of a pixel, as a double so the JSON carries no float noise.
double Rounded(float v) {
    // 0.1f widened to double would print as 0.10000000149011612; times 100 it rounds to 10, and 10
    // / 100 prints as 0.1.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

ScriptDriver::ScriptDriver(host::Scene& scene, host::PointerRouter& router, AppServices& services,
                           LogTap& log, float frameStep, std::ostream& out, std::ostream& err)
    : scene_(scene),
      router_(router),
      services_(services),
      log_(log),
      frameStep_(frameStep),
      out_(out),
      err_(err) {
    // These defaults suit a run without a window; an owner that draws or pumps events replaces
    // them before the script starts.
    frame = [this] { scene_.Tick(frameStep_); };
    stopRequested = [] { return host::Application::IsQuitRequested(); };
    resize = [](int width, int height, std::optional<host::Rect> safeArea) {
        host::Display::Set(width, height, host::Display::Dpi());
        if (safeArea) host::Display::SetSafeArea(host::Display::FromTopLeft(*safeArea));
        host::Canvas::RefreshAll();
    };
}

// The first node called `name`, active or not; its rectangle on the display from the top left.
std::optional<ScriptDriver::Failure> ScriptDriver::Rect(const std::string& name) {
    host::Node* found = nullptr;
    scene_.ForEachNode([&](host::Node& n) {
        if (found == nullptr && n.Name() == name && !n.IsDestroyPending()) found = &n;
    });
    if (found == nullptr) return Failure{"no node named '" + name + "'"};
    // The refresh comes before the rectangle and the tap test, which both depend on where things
    // are laid out.
    host::Canvas::RefreshAll();
    host::Rect r = found->Transform().WorldRect();
    const bool active = found->ActiveInHierarchy();
    const host::Button* button = found->GetComponent<host::Button>();
    // True when a tap at the centre would get through to this node. A node without a button can
    // qualify, since the button is only consulted if there is one. The pointer test comes last, so
    // it is skipped when a plain flag already says no.
    const bool interactable =
        active && host::CanvasGroup::AllowsInteraction(*found) && host::CanvasGroup::AllowsRaycasts(*found) &&
        host::CanvasGroup::EffectiveAlpha(*found) > 0 && (button == nullptr || button->IsInteractable()) &&
        TapReaches(router_, *found, r.Center());
    nlohmann::ordered_json line{{"name", name},
                                {"x", Rounded(r.x)},
                                {"y", Rounded(host::FlipY(r, static_cast<float>(host::Display::Height())).y)},
                                {"w", Rounded(r.width)},
                                {"h", Rounded(r.height)},
                                {"active", active},
                                {"interactable", interactable}};
    out_ << line.dump() << '\n';
    out_.flush();
    return std::nullopt;
}

std::optional<ScriptDriver::Failure> ScriptDriver::Resize(const std::vector<std::string>& w) {
    int width = 0, height = 0;
    // The command word is w[0], so three words mean a size alone and four add a safe area. The
    // range test runs before anything changes, so a refused size leaves the display as it was.
    if (w.size() < 3 || w.size() > 4 || !Number(w[1], width) || !Number(w[2], height) || width <= 0 ||
        height <= 0 || width > 16384 || height > 16384)
        return Failure{"resize expects W H [SAFE_X,SAFE_Y,SAFE_W,SAFE_H]"};
    std::optional<host::Rect> safe;
    if (w.size() == 4) {
        host::Rect r;
        if (!ParseRect(w[3], r)) return Failure{"bad safe area '" + w[3] + "', expected X,Y,W,H"};
        // Edges may touch the display's: in 900x600, a safe area of 100,0,800,600 ends exactly at
        // 900 and is accepted, while 101,0,800,600 is refused.
        if (r.x < 0 || r.y < 0 || r.xMax() > static_cast<float>(width) ||
            r.yMax() > static_cast<float>(height))
            return Failure{"safe area '" + w[3] + "' lies outside " + w[1] + "x" + w[2]};
        safe = r;
    }
    // The size changes at once; the queued frame lets the scene tick at the new size before the
    // next command runs.
    resize(width, height, safe);
    Frames(1);
    return std::nullopt;
}

// Scripts count y down from the top and the pointer counts it up from the bottom: on a display
// 1000 high, y 100 becomes 900.
host::Vec2 ScriptDriver::FromTopLeft(double x, double y) const {
    return {static_cast<float>(x),
            static_cast<float>(host::FlipY(y, static_cast<double>(host::Display::Height())))};
}

// Nothing ticks here; PrepareFrame counts the step down. A count of 0 queues nothing, so "frames
// 0" goes straight on to the next line.
bool ScriptDriver::Frames(long long count) {
    if (count > 0) steps_.push_back({nullptr, count});
    return !stopped_;
}

// The step holds no frames of its own, so its action runs just before the next queued frame.
void ScriptDriver::Later(std::function<void()> action) {
    steps_.push_back({std::move(action), 0});
}

// The centre found here goes to the router as it is, without the top-left conversion that pixel
// commands need. On failure `reason` holds the text for the script error.
std::optional<host::Vec2> ScriptDriver::Cell(const std::string& row, const std::string& col,
                                             std::string& reason) const {
    int r = 0, c = 0;
    if (!Number(row, r) || !Number(col, c)) {
        reason = "bad cell '" + row + "," + col + "'";
        return std::nullopt;
    }
    if (!services_.cellCenter) {
        reason = "no board to find cell " + row + "," + col + " on";
        return std::nullopt;
    }
    auto p = services_.cellCenter(r, c);
    if (!p) reason = "no board cell " + row + "," + col;
    return p;
}

// Expects at least one word. Input made directly here happens before the command's first frame;
// input passed to Later happens between its frames, so the order of Frames and Later calls is the
// order the scene sees.
std::optional<ScriptDriver::Failure> ScriptDriver::Execute(const std::vector<std::string>& w, bool& quit) {
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto usage = [&](const char* form) { return Failure{cmd + " expects " + form}; };

    if (cmd == "frames") {
        long long n = 0;
        if (args != 1 || !Number(w[1], n) || n < 0) return usage("a frame count N >= 0");
        Frames(n);
    } else if (cmd == "wait") {
        // The small amount taken off before rounding up absorbs float error. With a step of 0.02,
        // which a float stores slightly low, "wait 0.1" divides to about 5.0000001; rounding that
        // up would give 6 frames, but less 0.000001 it gives 5.
        double s = 0;
        if (args != 1 || !Number(w[1], s) || s < 0) return usage("SECONDS >= 0");
        // Whole frames until at least that much game time has passed; a count past the range of
        // a frame counter (2^63) is refused rather than wrapped.
        const double frames = std::max(0.0, std::ceil(s / frameStep_ - 1e-6));
        // Tested before the cast, because converting a double outside the range of long long is
        // undefined. An infinite count is refused here as well.
        if (!(frames < std::ldexp(1.0, 63))) return usage("SECONDS >= 0");
        Frames(static_cast<long long>(frames));
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        double x = 0, y = 0;
        // Without an ID the pointer is 0, the same one that tap, draw and click use.
        int id = 0;
        if (args < 2 || args > 3 || !Number(w[1], x) || !Number(w[2], y) || (args == 3 && !Number(w[3], id)))
            return usage("X Y [ID]");
        host::Vec2 p = FromTopLeft(x, y);
        if (cmd == "press")
            router_.Press(id, p);
        else if (cmd == "move")
            router_.Move(id, p);
        else
            router_.Release(id, p);
        Frames(1);
    } else if (cmd == "tap") {
        double x = 0, y = 0;
        if (args != 2 || !Number(w[1], x) || !Number(w[2], y)) return usage("X Y");
        host::Vec2 p = FromTopLeft(x, y);
        // Press, frame, release, frame: the scene gets a whole frame with the finger down and
        // another after it lifts. Releasing here directly would put both events before the same
        // frame.
        router_.Press(0, p);
        Frames(1);
        Later([this, p] { router_.Release(0, p); });
        Frames(1);
    } else if (cmd == "wheel") {
        double x = 0, y = 0, dy = 0;
        if (args != 3 || !Number(w[1], x) || !Number(w[2], y) || !Number(w[3], dy)) return usage("X Y DY");
        // Only the position is converted; DY reaches the router with the sign the script gave it.
        router_.Scroll(FromTopLeft(x, y), {0, static_cast<float>(dy)});
        Frames(1);
    } else if (cmd == "press-cell" || cmd == "move-cell" || cmd == "release-cell") {
        int id = 0;
        if (args < 2 || args > 3 || (args == 3 && !Number(w[3], id))) return usage("R C [ID]");
        std::string reason;
        auto p = Cell(w[1], w[2], reason);
        if (!p) return Failure{reason};
        if (cmd == "press-cell")
            router_.Press(id, *p);
        else if (cmd == "move-cell")
            router_.Move(id, *p);
        else
            router_.Release(id, *p);
        Frames(1);
    } else if (cmd == "draw") {
        if (args < 1) return usage("cells R,C R,C ...");
        // Every cell is checked before the finger goes down, so a bad path draws nothing.
        std::vector<host::Vec2> path;
        for (size_t i = 1; i < w.size(); ++i) {
            size_t comma = w[i].find(',');
            if (comma == std::string::npos) return Failure{"bad cell '" + w[i] + "', expected R,C"};
            std::string reason;
            auto p = Cell(w[i].substr(0, comma), w[i].substr(comma + 1), reason);
            if (!p) return Failure{reason};
            path.push_back(*p);
        }
        // "draw 0,0 0,1 0,2" presses on the first cell, moves to the other two and releases on the
        // last, with a frame after each: four frames in all. The points were fixed when the line
        // was read, so a board that moves during the stroke does not shift them.
        router_.Press(0, path.front());
        Frames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            Later([this, p = path[i]] { router_.Move(0, p); });
            Frames(1);
        }
        Later([this, p = path.back()] { router_.Release(0, p); });
        Frames(1);
    } else if (cmd == "click") {
        if (args != 1) return usage("a node NAME");
        // A button wins over a switch of the same name. The switch is pressed off its centre, at
        // the point that flips it.
        host::Node* node = FindClickable(scene_, w[1]);
        host::Vec2 p;
        if (node != nullptr) {
            p = node->Transform().WorldRect().Center();
        } else if (std::optional<SwitchPress> press = FindSwitchPress(scene_, w[1])) {
            node = press->node;
            p = press->point;
        } else {
            return Failure{"no active button named '" + w[1] + "'"};
        }
        // A player's tap there would reach whatever lies on top, a popup over the button say.
        if (!TapReaches(router_, *node, p)) {
            host::Node* cover = TapTarget(router_, p);
            if (cover == nullptr) return Failure{"nothing takes a tap at the centre of '" + w[1] + "'"};
            return Failure{"'" + w[1] + "' is covered at its centre by '" + PathOf(*cover) + "'"};
        }
        router_.Press(0, p);
        Frames(1);
        // Captures the point and not the node, since the press or the frame after it may destroy
        // the node.
        Later([this, p] { router_.Release(0, p); });
        Frames(1);
    } else if (cmd == "rect") {
        if (args != 1) return usage("a node NAME");
        return Rect(w[1]);
    } else if (cmd == "resize") {
        return Resize(w);
    } else if (cmd == "key") {
        if (args != 1 || w[1] != "back") return usage("'back'");
        host::Input::PressBack();
        Frames(1);
    } else if (cmd == "pause" || cmd == "resume") {
        if (args != 0) return usage("no arguments");
        // Takes effect between frames and queues none, so a following "dump" shows the state
        // before any further tick.
        scene_.ApplicationPause(cmd == "pause");
    } else if (cmd == "quit") {
        if (args != 0) return usage("no arguments");
        quit = true;
    } else if (cmd == "screenshot") {
        if (args != 1) return usage("FILE.png");
        // A failed screenshot does not stop the script; it is remembered and shows up in the exit
        // status.
        if (!screenshot) {
            host::Log::Error("[ScriptDriver] This run cannot take screenshots: " + w[1]);
            screenshotFailed_ = true;
        } else if (!screenshot(w[1])) {
            screenshotFailed_ = true;
        }
    } else if (cmd == "dump") {
        if (args != 0) return usage("no arguments");
        // Earlier commands' frames have all run by now, because a line is read only when the queue
        // is empty. The flush lets a program reading through a pipe see the dump at once.
        out_ << BuildStateDump(services_, log_) << '\n';
        out_.flush();
    } else {
        return Failure{"unknown command '" + cmd + "'"};
    }
    return std::nullopt;
}

ScriptDriver::Outcome ScriptDriver::Run(std::istream& script) {
    Start(script);
    while (PrepareFrame()) frame();
    return outcome_;
}

// Keeps a pointer to the stream, so the stream must outlive the last PrepareFrame call.
void ScriptDriver::Start(std::istream& script) {
    script_ = &script;
    line_ = 0;
    steps_.clear();
    outcome_ = Outcome::Finished;
    ended_ = false;
    frameRan_ = false;
    stopped_ = false;
}

// Returns false so that PrepareFrame can end the script and tell its caller in one statement.
bool ScriptDriver::End(Outcome outcome) {
    outcome_ = outcome;
    ended_ = true;
    steps_.clear();
    return false;
}

// For a tap, the first call reads the line, presses and grants a frame; the second runs the
// release and grants another; the third finds the queue empty and reads on. After the script has
// ended, each further call returns false.
bool ScriptDriver::PrepareFrame() {
    if (ended_) return false;
    // A quit asked for during the last frame drops the rest of the command with the script.
    if (frameRan_) {
        // Clearing the flag ties the stop test to a frame that was granted, so a script's first
        // commands run before any stop request is looked at.
        frameRan_ = false;
        if (stopRequested && stopRequested()) {
            stopped_ = true;
            return End(Outcome::Quit);
        }
    }
    std::string line;
    for (;;) {
        while (!steps_.empty()) {
            Step& step = steps_.front();
            if (step.action) {
                // Taken out of the step before it is called, so a step that also has frames left
                // would not run its action again on the next call.
                auto action = std::move(step.action);
                step.action = nullptr;
                action();
            }
            if (step.frames > 0) {
                // The step is dropped as its last frame is granted, so the next call starts on
                // whatever follows it.
                if (--step.frames == 0) steps_.pop_front();
                frameRan_ = true;
                return true;
            }
            steps_.pop_front();
        }
        if (!std::getline(*script_, line)) return End(Outcome::Finished);
        // Blank and comment lines are counted too, so the number in an error matches the script as
        // an editor shows it.
        ++line_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = Words(line);
        // A "#" opens a comment only at the start of the first word: "frames 5 # settle" has three
        // arguments and is refused.
        if (words.empty() || words[0][0] == '#') continue;
        bool quit = false;
        if (auto failure = Execute(words, quit)) {
            err_ << "script error: " << line_ << ": " << failure->reason << '\n';
            err_.flush();
            return End(Outcome::Error);
        }
        if (quit) return End(Outcome::Quit);
    }
}

// A script error outranks a failed screenshot: with both, the status is 2.
int ExitCodeFor(ScriptDriver::Outcome outcome, bool screenshotFailed) {
    if (outcome == ScriptDriver::Outcome::Error) return 2;
    return screenshotFailed ? 1 : 0;
}

ScriptRun RunScriptText(std::string_view script, host::Scene& scene, AppServices& services, LogTap& log,
                        float frameStep) {
    // The driver keeps references to the router and both streams, so they are declared before it
    // and destroyed after it.
    host::PointerRouter router(scene);
    std::ostringstream out, err;
    ScriptDriver driver(scene, router, services, log, frameStep, out, err);
    std::istringstream in{std::string(script)};
    ScriptDriver::Outcome outcome = driver.Run(in);
    return {outcome, ExitCodeFor(outcome, driver.ScreenshotFailed()), out.str(), err.str()};
}

}  // namespace Larkspur::Tanglewire
