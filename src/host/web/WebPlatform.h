#pragma once
// The browser backend: the page as the game's platform. The frame loop runs on the page's
// animation frames (Run returns at once and the browser drives the frames after it), drawing
// only when the picture changed, and rests as the desktop loop does: no animation frame is asked
// for while nothing moves, only a timer for the next due routine or request, and input, page
// events and callbacks (Platform::Wake) wake it; fixed steps run on every animation frame; the canvas follows
// the device's pixel ratio, the page's size, rotation and safe-area insets; pointer input from touch (each
// finger its own pointer id), mouse and pen; the back key from the browser's history and Escape; pause and
// resume on page visibility; Web Audio; links in a new tab; and the page's script hook. The game's quit (Back
// on its home screen) never ends the page: the game goes on, and a history back goes on in the browser.
#include <functional>
#include <memory>
#include <string>

#include "host/platform/Platform.h"

namespace host {

class Surface;
class WebFonts;

class WebPlatform final : public Platform {
public:
    // Where the page's file system holds the font files, and the save folder it keeps.
    static constexpr const char* kFontDir = "/fonts";
    static constexpr const char* kSaveDir = "/save";

    explicit WebPlatform(const PlatformSettings& settings);
    ~WebPlatform() override;

    PlatformServices TakeServices() override;
    bool HasWindow() const override { return true; }
    // The page's animation frames pace every loop, fixed steps too.
    bool PacesFixedSteps() const override { return true; }
    void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) override;
    // Draws the running scene now if its picture changed (a script's frames between the page's own).
    bool Present(Scene& scene) override;
    // The page sizes the canvas; a script's resize changes only the game's display.
    void ResizeDisplay(int width, int height) override;
    // The page has no files to write pictures to.
    bool Screenshot(Scene& scene, const std::string& path) override;
    // What window.tanglewire.runScript(text) answers: the lines the script printed.
    void AcceptScripts(const ScriptRunner& runner) override;
    // Reads the canvas size, pixel ratio and safe area from the page (those not fixed).
    static void SyncDisplay();
    // Calls `start` once this tab owns the page's save folder and the page has put the kept save
    // back into it; the page may first have to take the save over from another tab.
    static void WhenSaveReady(std::function<void()> start);
    // Shows on the page why the game does not start, and rejects window.tanglewire.ready with it.
    static void ReportStartError(const std::string& message);
};

}  // namespace host
