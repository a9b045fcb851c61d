#pragma once
// The page as the game's host: the frame loop on the browser's animation frames, the canvas at
// the device's pixel ratio (resized with the page and on rotation, safe-area insets from the
// page's CSS), pointer input (touch, mouse, pen; each finger its own pointer id), the back key
// from the browser's history and Escape, pause and resume on page visibility, the save folder
// kept in the browser's storage, links in a new tab, Web Audio, and the script hook of the page.
#include <functional>
#include <optional>
#include <string>

namespace host {

class PointerRouter;
class Scene;

struct WebHostSettings {
    std::optional<float> fixedStep;  // seconds per frame instead of real time
    bool fixedDisplay = false;       // keep the display size given at start instead of the page's
    bool fixedSafeArea = false;      // keep the safe area given at start instead of the page's
};

class WebHost {
public:
    // Fonts, audio and links for the page; call once before the scene is built. The folder is
    // where the page's file system holds the font files.
    static void Install(const std::string& fontDir);
    // Reads the canvas size, pixel ratio and safe area from the page (those not fixed).
    static void SyncDisplay(const WebHostSettings& settings);
    // Starts the frame loop and returns; the scene and router must live as long as the page.
    static void Run(Scene& scene, PointerRouter& router, const WebHostSettings& settings);
    // What window.tanglewire.runScript(text) answers: the lines the script printed.
    static void SetScriptRunner(std::function<std::string(const std::string& script)> runner);
    // Writes the save folder through to the browser's storage (also done every second).
    static void PersistStorage();
};

}  // namespace host
