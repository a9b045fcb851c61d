#pragma once
// The desktop window: a resizable, high-DPI aware portrait window with a vsynced renderer.
// It turns SDL's events into the host's: the mouse is pointer -1 and each finger gets the
// lowest free id from 0; the wheel scrolls what is under the mouse; Escape and the Android back
// key press back; minimising or losing focus pauses the scene and coming back resumes it;
// resizing updates the Display.
// Where SDL offers only its software renderer, the window skips it: the host's rasteriser paints
// the changed rectangles into a picture of its own and only those are copied to the window.
#include <map>
#include <memory>
#include <string>

#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace host {

class Scene;
class PointerRouter;
class SdlFonts;
class SdlRenderer;
class OffscreenRenderer;

// The drawable's size in pixels and the screen's density.
struct WindowMetrics {
    int width = 0;
    int height = 0;
    float dpi = 96;
};

struct WindowSettings {
    std::string title = "Tanglewire";
    int width = 540;  // window size in screen points
    int height = 960;
};

class SdlWindow {
public:
    // Opens the window (starting SDL's video) and sets the display from it; nothing, with an error
    // line, when it cannot.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, const SdlFonts& fonts);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event. False once the window has been asked to close.
    bool PumpEvents(Scene& scene, PointerRouter& router);
    // Draws the scene and shows it when something on screen changed; false when nothing did
    // (nothing is drawn then, the window keeps its picture).
    bool Present(Scene& scene);
    // Sleeps until an event arrives (input, the window, Platform::Wake) or `seconds` pass;
    // true when an event arrived.
    bool WaitForEvent(double seconds);
    // Seconds between the display's refreshes.
    double RefreshInterval() const;
    // Whether the host rasteriser paints the window (no GPU), and the pixel it shows at (x, y),
    // origin bottom left; clear with a renderer (tests).
    bool PaintsItself() const { return backend_ == nullptr; }
    Color ShownPixelAt(int x, int y) const;
    // Seconds the last Present spent waiting in the driver (vsync blocks there when honoured).
    double LastPresentWait() const { return lastPresentWait_; }
    // Draws the scene again and writes it as a PNG (without showing that frame).
    bool Screenshot(Scene& scene, const std::string& path);

    WindowMetrics Metrics() const;
    // Sets the host Display from the window's metrics when they changed.
    void SyncDisplay();
    // Asks for a drawable of `width` x `height` pixels, as a player's resize would.
    void Resize(int width, int height);
    void SetTitle(const std::string& title);
    bool IsPaused() const { return paused_; }

private:
    SdlWindow() = default;
    void HandleWindowEvent(const SDL_Event& e, Scene& scene, PointerRouter& router);
    void SetPaused(bool paused, Scene& scene, PointerRouter& router);
    int FingerId(long long sdlFinger, bool pressing);
    void OutputSize(int& width, int& height) const;
    // Without a GPU our own rasteriser paints only the damage and the window shows those rectangles.
    bool PresentSoftware();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;         // with a renderer
    std::unique_ptr<OffscreenRenderer> software_;  // without one: the window's surface
    const SdlFonts* fonts_ = nullptr;
    SceneDrawer drawer_;
    DrawList list_;
    std::map<long long, int> fingers_;
    double lastPresentWait_ = 0;
    bool paused_ = false;
    bool videoStarted_ = false;
};

}  // namespace host
