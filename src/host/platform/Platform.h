#pragma once
// The platform backend as the game sees it: it owns the window (or its absence), the fonts, the
// audio device, the clock and the frame loop. The game builds its scene, hands the loop a
// FrameClient and lets the backend run it: a desktop backend runs a blocking loop, a browser
// backend runs the same frames from the page's animation callbacks, so nothing here may assume
// that Run returns only after the last frame.
//
// One frame is: client.BeginFrame (the script's input), the window's events, Scene::Tick, then
// drawing when something changed on screen.
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class Scene;
class PointerRouter;

struct PlatformSettings {
    bool headless = false;
    // Headless: the display in pixels. Windowed: the window in screen points when sizeGiven,
    // else the backend's default portrait window.
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    float dpi = 320;  // headless only; a window asks its screen
    std::string title = "Tanglewire";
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
    // Opens the backend that was linked in; nothing (after an error line) when no window opens.
    static std::unique_ptr<Platform> Open(const PlatformSettings& settings);
    virtual ~Platform() = default;

    virtual bool HasWindow() const = 0;
    // Runs frames until the client, the window or Application::Quit ends them; calls
    // client.LoopEnded at the end. May return before that on backends without a blocking loop.
    virtual void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) = 0;
    // Asks the window for a new size in pixels, as a user's resize would, and waits briefly for the
    // window system to answer; the display follows. Without a window it does nothing.
    virtual void ResizeWindow(int width, int height) = 0;
    // Draws the scene as it is now and writes it as a PNG.
    virtual bool Screenshot(Scene& scene, const std::string& path) = 0;
    // Retitles the window (a note the player should see); without a window it does nothing.
    virtual void SetTitle(const std::string& /*title*/) {}

    // Any thread: wakes a loop that rests while nothing changes (work posted to the main thread).
    static void Wake();
    // The backend's wake-up; cleared with nullptr when it closes.
    using WakeFn = void (*)();
    static void SetWakeHandler(WakeFn handler);
};

}  // namespace host
