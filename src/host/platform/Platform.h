#pragma once
// The platform backend as the game sees it: it owns the window (or its absence), the fonts, the
// audio device, the clock and the frame loop. Platform::Open picks the backend (headless, or the
// window the build links: the desktop window or the browser page), and the backend hands
// over its services once, in one PlatformServices, which InstalledServices puts in force. The game
// builds its scene, hands the loop a FrameClient and lets the backend run it: a desktop backend
// runs a blocking loop, a browser backend runs the same frames from the page's animation
// callbacks, so nothing here may assume that Run returns only after the last frame.
//
// One frame is: client.BeginFrame (the script's input), the window's events, Scene::Tick, then
// drawing when something changed on screen.
//
// Order of a run: Open, TakeServices, InstalledServices, the scene; at the end the scene goes
// first, then the InstalledServices (the mixer closes, text falls back to the estimate), then the
// backend itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/audio/Mixer.h"
#include "host/math/Rect.h"
#include "host/platform/Application.h"
#include "host/platform/Haptics.h"

namespace host {

class PointerRouter;
class Scene;
class TextMeasure;

struct PlatformSettings {
    bool headless = false;
    // Headless: the display in pixels. Windowed: the window in screen points when sizeGiven,
    // else the backend's default portrait window.
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    float dpi = 320;  // headless only; a window asks its screen
    // The run sets its own safe area: a backend that follows the device's (the page's insets)
    // leaves it alone.
    bool safeAreaGiven = false;
    // Headless only: paint every changed frame as a window would (for timing frames; otherwise
    // pictures are painted only for screenshots).
    bool paintEveryFrame = false;
    std::string title = "Tanglewire";
};

// What a backend gives the game, handed over once right after it opens.
struct PlatformServices {
    // The display to start on, in pixels; the safe area (y up) where the device has one, else all
    // of it. The backend keeps the display in step afterwards (a window's resize, a page's rotation).
    int width = 1080;
    int height = 1920;
    float dpi = 320;
    std::optional<Rect> safeArea;
    // The fonts' measure, owned by the backend; nullptr without fonts (layout then estimates).
    const TextMeasure* textMeasure = nullptr;
    // The audio device; nullptr plays silently in game time.
    std::unique_ptr<Mixer> mixer;
    // Opens links; empty: links are only logged.
    Application::UrlOpener openLink;
    // Takes the game's quit where the front end cannot end (a page); empty: Quit ends the run.
    Application::QuitHandler quit;
    // The vibrator (empty: none) and whether the device asks for reduced motion.
    Haptics::Vibrator vibrate;
    bool prefersReducedMotion = false;
    // The save folder; empty keeps the desktop's default. A --data-dir given to the run wins.
    std::string dataFolder;
};

// Puts a backend's services in force (the display, the text measure, the mixer, the link opener,
// the quit handler, the save folder) and, when it goes, takes them back to the defaults.
class InstalledServices {
public:
    explicit InstalledServices(PlatformServices services);
    ~InstalledServices();
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;
};

struct LoopSettings {
    // Seconds of game time per frame; 0 runs in real time (windowed only), paced to the
    // display and resting while nothing moves.
    float fixedStep = 0;
    // Frames to run at most; negative for no limit.
    int64_t maxFrames = -1;
};

// The game's side of the loop.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Before every frame: feeds the frame's input and says whether to run it; false ends the loop.
    virtual bool BeginFrame() = 0;
    // Once, after the last frame (also when the window closed).
    virtual void LoopEnded() {}
};

class Platform {
public:
    // The text a script gives the page, and what the script printed.
    using ScriptRunner = std::function<std::string(const std::string& script)>;

    // Opens the headless backend, or the window backend that was linked in; nothing (after an
    // error line) when no window opens.
    static std::unique_ptr<Platform> Open(const PlatformSettings& settings);
    virtual ~Platform() = default;

    // The backend's services; call once, before the scene is built.
    virtual PlatformServices TakeServices() = 0;
    virtual bool HasWindow() const = 0;
    // Whether a fixed step still runs at the display's pace (the page's animation frames do); a
    // desktop window given a fixed step runs as fast as it can, so it keeps real time instead.
    virtual bool PacesFixedSteps() const { return false; }
    // Runs frames until the client, the window or Application::Quit ends them; calls
    // client.LoopEnded at the end. May return before that on backends without a blocking loop.
    virtual void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) = 0;
    // Draws the scene now if its picture changed; true when it drew.
    virtual bool Present(Scene& scene) = 0;
    // Gives the display a new size in pixels, as a user's resize would: a window asks the window
    // system and waits briefly for its answer; headless and the page change the game's display.
    virtual void ResizeDisplay(int width, int height) = 0;
    // Draws the scene as it is now and writes it as a PNG.
    virtual bool Screenshot(Scene& scene, const std::string& path) = 0;
    // Retitles the window (a note the player should see); without a window it does nothing.
    virtual void SetTitle(const std::string& /*title*/) {}
    // Where the outside world can hand a running game scripts (the page's hook); others ignore it.
    virtual void AcceptScripts(const ScriptRunner& /*runner*/) {}

    // Any thread: wakes a loop that rests while nothing changes (work posted to the main thread).
    static void Wake();
    // The backend's wake-up; cleared with nullptr when it closes.
    using WakeFn = void (*)();
    static void SetWakeHandler(WakeFn handler);
};

}  // namespace host
