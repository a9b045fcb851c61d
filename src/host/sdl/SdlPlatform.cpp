#include "host/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "host/headless/HeadlessPlatform.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/LinkOpener.h"
#include "host/platform/Log.h"
#include "host/render/FrameStats.h"
#include "host/scene/Scene.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlMixer.h"
#include "host/sdl/SdlPictures.h"
#include "host/sdl/SdlWindow.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace host {

namespace {

// Everything that needs a frame asks for one (FrameRequests, Platform::Wake, a signal), so a
// resting loop need not look around often; this is only a backstop.
constexpr double kLongestRest = 5.0;
// Game time never jumps further in one frame than this (a stall, a debugger).
constexpr double kLongestStep = 0.1;

// SDL's dummy audio driver plays nowhere, yet its device thread wakes some 40 times a second to
// throw the samples away; without a device the game's sounds play silently on the silent mixer.
bool AudioDriverIsDummy() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;  // SdlMixer::Open says why
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool dummy = driver != nullptr && std::string(driver) == "dummy";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return dummy;
}

}  // namespace

std::unique_ptr<Platform> Platform::Open(const PlatformSettings& settings) {
    // Headless runs draw their text with the window's faces too (SDL_ttf), so layout and
    // screenshots match the window's; they start no SDL video and no audio.
    if (settings.headless)
        return std::make_unique<HeadlessPlatform>(settings, std::make_unique<SdlPictures>());
    return SdlPlatform::Open(settings);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const PlatformSettings& settings) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    // Our own SIGINT/SIGTERM handlers shut down in order; SDL must not replace them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    platform->fonts_ = std::make_unique<SdlFonts>();
    WindowSettings window;
    window.title = settings.title;
    if (settings.sizeGiven) {
        window.width = settings.width;
        window.height = settings.height;
    }
    platform->window_ = SdlWindow::Open(window, *platform->fonts_);
    if (!platform->window_) return nullptr;
    return platform;
}

SdlPlatform::~SdlPlatform() {
    window_.reset();
    fonts_.reset();
    SDL_Quit();
}

PlatformServices SdlPlatform::TakeServices() {
    PlatformServices services;
    const WindowMetrics metrics = window_->Metrics();
    services.width = metrics.width;
    services.height = metrics.height;
    services.dpi = metrics.dpi;
    if (fonts_->IsLoaded()) services.textMeasure = fonts_.get();
    if (!AudioDriverIsDummy()) services.mixer = SdlMixer::Open();
    services.openLink = &OpenLinkOnDesktop;
    return services;
}

void SdlPlatform::Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
    if (loop.fixedStep > 0)
        RunFixed(scene, router, loop, client);
    else
        RunRealtime(scene, router, loop, client);
    client.LoopEnded();
}

void SdlPlatform::RunFixed(Scene& scene, PointerRouter& router, const LoopSettings& loop,
                           FrameClient& client) {
    for (int64_t n = 0; loop.maxFrames < 0 || n < loop.maxFrames; ++n) {
        if (!client.BeginFrame()) break;
        // A closed window ends a script like a quit would, at its next check.
        if (!window_->PumpEvents(scene, router)) Application::Quit();
        scene.Tick(loop.fixedStep);
        Present(scene);
    }
}

bool SdlPlatform::Present(Scene& scene) {
    return window_->Present(scene);
}

// Frames run while something moves: drawn when it changed the picture, then paced to the
// display (by vsync where the driver blocks for it, else by sleeping to the next refresh).
// When nothing moved and nothing asked for a frame, the loop sleeps until input, a window
// event, posted work or the next timer.
void SdlPlatform::RunRealtime(Scene& scene, PointerRouter& router, const LoopSettings& loop,
                              FrameClient& client) {
    using Clock = std::chrono::steady_clock;
    const double interval = window_->RefreshInterval();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    auto deadline = Clock::now();
    double last = Time::RealtimeSinceStartup();
    double longestStep = kLongestStep;
    double vsyncWait = 0;  // average time a present blocks
    const uint64_t drawnBefore = FrameStats::DrawnFrames();
    const double started = last;
    for (int64_t n = 0; loop.maxFrames < 0 || n < loop.maxFrames; ++n) {
        if (!client.BeginFrame()) break;
        if (!window_->PumpEvents(scene, router)) break;
        double now = Time::RealtimeSinceStartup();
        float dt = static_cast<float>(std::min(now - last, longestStep));
        last = now;
        longestStep = kLongestStep;
        scene.Tick(dt);
        bool drew = Present(scene);

        double wake = std::min(FrameRequests::Take(), scene.Routines().NextWake());
        double rest = wake - Time::Now();
        // A counted run (--frames) keeps its frames a refresh apart, as it always has.
        if (drew || rest <= 0 || loop.maxFrames >= 0) {
            if (drew) vsyncWait = 0.9 * vsyncWait + 0.1 * window_->LastPresentWait();
            deadline += period;
            auto clock = Clock::now();
            if (deadline < clock - period) deadline = clock;  // fell behind: start counting again
            // A present that blocks for a good part of the frame is vsync doing the pacing.
            bool vsyncPaces = drew && vsyncWait > 0.25 * interval;
            if (!vsyncPaces && deadline > clock) std::this_thread::sleep_until(deadline);
            continue;
        }
        rest = std::min(rest, kLongestRest);
        bool event = window_->WaitForEvent(rest);
        // Waking for a timer, the rest counts as game time; waking for input, it does not,
        // so what the input starts does not begin with a jump.
        longestStep = event ? 2 * interval : rest + interval;
        deadline = Clock::now();
    }
    // For measurements: how much of the time the window actually drew.
    Log::Info("[SdlPlatform] Drew " + std::to_string(FrameStats::DrawnFrames() - drawnBefore) +
              " frames in " + std::to_string(Time::RealtimeSinceStartup() - started) + " s");
}

void SdlPlatform::ResizeDisplay(int width, int height) {
    window_->Resize(width, height);
}

void SdlPlatform::SetTitle(const std::string& title) {
    window_->SetTitle(title);
}

bool SdlPlatform::Screenshot(Scene& scene, const std::string& path) {
    return window_->Screenshot(scene, path);
}

}  // namespace host
