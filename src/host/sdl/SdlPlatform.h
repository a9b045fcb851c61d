#pragma once
// The desktop window backend: SDL's fonts, window and audio, and the blocking frame loop that runs
// either in real time (paced to the display) or by a fixed step (scripts).
#include <memory>

#include "host/platform/Platform.h"

namespace host {

class SdlFonts;
class SdlWindow;

class SdlPlatform final : public Platform {
public:
    // Opens the window; nothing (after an error line) when there is no display to open it on.
    static std::unique_ptr<SdlPlatform> Open(const PlatformSettings& settings);
    ~SdlPlatform() override;

    PlatformServices TakeServices() override;
    bool HasWindow() const override { return true; }
    void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) override;
    bool Present(Scene& scene) override;
    void ResizeDisplay(int width, int height) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    void SetTitle(const std::string& title) override;

private:
    SdlPlatform() = default;
    void RunFixed(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client);
    void RunRealtime(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client);

    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlWindow> window_;
};

}  // namespace host
