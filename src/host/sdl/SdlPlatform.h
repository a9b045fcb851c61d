#pragma once
// The desktop backend: SDL's fonts, window and audio, and the blocking frame loop that runs
// either in real time (paced to the display) or by a fixed step (scripts, counted headless runs).
// Headless it opens no window and no audio device; screenshots are drawn offscreen.
#include <memory>
#include <vector>

#include "host/platform/Platform.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"

namespace host {

class OffscreenRenderer;
class SdlFonts;
class SdlWindow;

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const PlatformSettings& settings);
    ~SdlPlatform() override;

    // Whether it could open what it was asked for (a window, unless headless).
    bool IsReady() const { return ready_; }

    bool HasWindow() const override { return window_ != nullptr; }
    void ResizeWindow(int width, int height) override;
    void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    void SetTitle(const std::string& title) override;

private:
    void RunFixed(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client);
    void RunRealtime(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client);
    // After a tick: draws (or, headless, notes) the frame when something on screen changed.
    bool Present(Scene& scene);

    // Headless runs keep the draw list a window would draw, to know which frames change it.
    SceneDrawer headlessDrawer_;
    DrawList headlessList_;
    // Headless screenshots repaint only what changed since the last one.
    void NoteDamage();
    std::unique_ptr<OffscreenRenderer> shots_;
    std::vector<Rect> shotDamage_;

    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlWindow> window_;
    bool ready_ = false;
};

}  // namespace host
