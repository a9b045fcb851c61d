#include "host/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>

#include "host/audio/Mixer.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlMixer.h"
#include "host/sdl/SdlWindow.h"
#include "host/time/Clock.h"

namespace host {

std::unique_ptr<Platform> Platform::Open(const PlatformSettings& settings) {
    auto platform = std::make_unique<SdlPlatform>(settings);
    if (!platform->IsReady()) return nullptr;
    return platform;
}

SdlPlatform::SdlPlatform(const PlatformSettings& settings) {
    // Our own SIGINT/SIGTERM handlers shut down in order; SDL must not replace them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The same fonts measure text headless and windowed, so layout matches between them.
    fonts_ = std::make_unique<SdlFonts>();
    if (fonts_->IsLoaded()) TextMeasure::Install(fonts_.get());
    if (settings.headless) {
        Display::Set(settings.width, settings.height, settings.dpi);
        ready_ = true;
        return;
    }
    WindowSettings window;
    window.title = settings.title;
    if (settings.sizeGiven) {
        window.width = settings.width;
        window.height = settings.height;
    }
    window_ = SdlWindow::Open(window, *fonts_);
    if (!window_) return;
    if (auto mixer = SdlMixer::Open()) Mixer::Install(std::move(mixer));
    ready_ = true;
}

SdlPlatform::~SdlPlatform() {
    Mixer::Install(nullptr);
    TextMeasure::Install(nullptr);
    window_.reset();
    fonts_.reset();
    SDL_Quit();
}

void SdlPlatform::Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
    if (loop.fixedStep > 0 || !window_) RunFixed(scene, router, loop, client);
    else RunRealtime(scene, router, loop, client);
    client.LoopEnded();
}

void SdlPlatform::RunFixed(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
    for (int64_t n = 0; loop.maxFrames < 0 || n < loop.maxFrames; ++n) {
        if (!client.BeginFrame()) break;
        // A closed window ends a script like a quit would, at its next check.
        if (window_ && !window_->PumpEvents(scene, router)) Application::Quit();
        scene.Tick(loop.fixedStep);
        if (window_) window_->Present(scene);
    }
}

void SdlPlatform::RunRealtime(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
    double last = Time::RealtimeSinceStartup();
    for (int64_t n = 0; loop.maxFrames < 0 || n < loop.maxFrames; ++n) {
        if (!client.BeginFrame()) break;
        if (!window_->PumpEvents(scene, router)) break;
        double now = Time::RealtimeSinceStartup();
        float dt = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        scene.Tick(dt);
        window_->Present(scene);
        // Without vsync (software drivers) keep to about 60 frames a second.
        double spent = Time::RealtimeSinceStartup() - now;
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
}

void SdlPlatform::ResizeWindow(int width, int height) {
    if (window_) window_->Resize(width, height);
}

bool SdlPlatform::Screenshot(Scene& scene, const std::string& path) {
    if (window_) return window_->Screenshot(scene, path);
    return OffscreenRenderer::Screenshot(scene, path, *fonts_);
}

}  // namespace host
