#include "host/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "host/audio/Mixer.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/FrameStats.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlMixer.h"
#include "host/sdl/SdlWindow.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace host {

namespace {

// A resting loop still ticks this often, for components that poll (workers, sounds ending).
constexpr double kLongestRest = 0.25;
// Game time never jumps further in one frame than this (a stall, a debugger).
constexpr double kLongestStep = 0.1;

}  // namespace

std::unique_ptr<Platform> Platform::Open(const PlatformSettings& settings) {
    auto platform = std::make_unique<SdlPlatform>(settings);
    if (!platform->IsReady()) return nullptr;
    return platform;
}

SdlPlatform::SdlPlatform(const PlatformSettings& settings) {
    headlessDrawer_.SetEdgeStyle(EdgeStyle::Coverage);  // painted by our rasteriser, which smooths outlines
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
        Present(scene);
    }
}

bool SdlPlatform::Present(Scene& scene) {
    if (window_) return window_->Present(scene);
    if (!headlessDrawer_.Update(scene, headlessList_)) return false;
    NoteDamage();
    FrameStats::CountDrawnFrame();
    return true;
}

void SdlPlatform::NoteDamage() {
    if (!shots_) return;  // the first screenshot paints everything anyway
    const auto& damage = headlessDrawer_.Damage();
    shotDamage_.insert(shotDamage_.end(), damage.begin(), damage.end());
    // Many frames between two screenshots: one rectangle round them all is cheaper to repaint.
    if (shotDamage_.size() > 32) {
        Rect all = shotDamage_.front();
        for (const Rect& r : shotDamage_)
            all = Rect::MinMax({std::min(all.xMin(), r.xMin()), std::min(all.yMin(), r.yMin())},
                               {std::max(all.xMax(), r.xMax()), std::max(all.yMax(), r.yMax())});
        shotDamage_.assign(1, all);
    }
}

// Frames run while something moves: drawn when it changed the picture, then paced to the
// display (by vsync where the driver blocks for it, else by sleeping to the next refresh).
// When nothing moved and nothing asked for a frame, the loop sleeps until input, a window
// event, posted work or the next timer.
void SdlPlatform::RunRealtime(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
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
    Log::Info("[SdlPlatform] Drew " + std::to_string(FrameStats::DrawnFrames() - drawnBefore) + " frames in " +
              std::to_string(Time::RealtimeSinceStartup() - started) + " s");
}

void SdlPlatform::ResizeWindow(int width, int height) {
    if (window_) window_->Resize(width, height);
}

void SdlPlatform::SetTitle(const std::string& title) {
    if (window_) window_->SetTitle(title);
}

bool SdlPlatform::Screenshot(Scene& scene, const std::string& path) {
    if (window_) return window_->Screenshot(scene, path);
    // Changes made since the last frame (a script's input) are in the picture too.
    if (headlessDrawer_.Update(scene, headlessList_)) NoteDamage();
    if (!shots_ || shots_->Width() != Display::Width() || shots_->Height() != Display::Height()) {
        shots_ = std::make_unique<OffscreenRenderer>(Display::Width(), Display::Height(), *fonts_);
        if (!shots_->IsReady()) {
            shots_.reset();
            return OffscreenRenderer::Screenshot(scene, path, *fonts_);  // logs why it cannot
        }
        shots_->Draw(headlessList_);
    } else {
        shots_->Draw(headlessList_, shotDamage_);
    }
    shotDamage_.clear();
    return shots_->SavePng(path);
}

}  // namespace host
