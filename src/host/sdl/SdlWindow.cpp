#include "host/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/math/FlipY.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/platform/Log.h"
#include "host/platform/Platform.h"
#include "host/render/FrameStats.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlRenderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerRouter.h"

namespace host {

namespace {

// Our wake-up event: pushing one from any thread ends a WaitForEvent.
Uint32 wakeEvent = static_cast<Uint32>(-1);
void PushWake() {
    SDL_Event e{};
    e.type = wakeEvent;
    SDL_PushEvent(&e);
}

// Whether the current GL context is drawn by the CPU (Mesa's llvmpipe and friends, what a machine
// without a GPU driver has): then our own rasteriser, painting only what changed, is far cheaper
// than sending the whole frame through an emulated GPU.
bool EmulatesGpu() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return false;
    std::string renderer(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(cpu) != std::string::npos) return true;
    return false;
}

// Without a display to reach, SDL falls back to a video driver that shows nothing; a window
// there would run unseen. Only a run that names such a driver itself (tests do) gets one.
bool ShowsNothing(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool AskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // SDL_VIDEODRIVER from the environment too
    return asked != nullptr && driver != nullptr && SDL_strcasestr(asked, driver) != nullptr;
}

std::string WhyNoDisplay() {
    auto set = [](const char* name) -> const char* {
        const char* value = SDL_getenv(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* x = set("DISPLAY")) return std::string("cannot reach the X display ") + x;
    if (const char* wayland = set("WAYLAND_DISPLAY"))
        return std::string("cannot reach the Wayland display ") + wayland;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, const SdlFonts& fonts) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Our own SIGINT/SIGTERM handlers shut down in order; SDL must not replace them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches arrive as finger events only; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A window surface (ours, or SDL's software renderer's) goes straight to the display: a GL
    // texture behind it would cost a whole frame of an emulated GPU again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[SdlWindow] Video failed to start: ") + SDL_GetError());
        return nullptr;
    }
    w->videoStarted_ = true;
    if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !AskedFor(driver)) {
        Log::Error("[SdlWindow] No display to open a window on: " + WhyNoDisplay());
        return nullptr;
    }
    w->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        Log::Error(std::string("[SdlWindow] Could not open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer_ == nullptr) {
        Log::Error(std::string("[SdlWindow] Could not create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
        Log::Info(std::string("[SdlWindow] Renderer: ") + info.name);
    w->fonts_ = &fonts;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || EmulatesGpu()) {
        SDL_DestroyRenderer(w->renderer_);  // the window's surface is ours to paint now
        w->renderer_ = nullptr;
        w->drawer_.SetEdgeStyle(EdgeStyle::Coverage);  // the rasteriser smooths outlines itself
        Log::Info("[SdlWindow] Painting with the host rasteriser");
    } else {
        w->backend_ = std::make_unique<SdlRenderer>(w->renderer_, fonts);
    }
    w->SyncDisplay();
    if (wakeEvent == static_cast<Uint32>(-1)) wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1)) Platform::SetWakeHandler(PushWake);
    return w;
}

SdlWindow::~SdlWindow() {
    Platform::SetWakeHandler(nullptr);
    backend_.reset();
    software_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowMetrics SdlWindow::Metrics() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    OutputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    float dpi = 0;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) != 0 || dpi <= 0)
        dpi = 96.0f * (ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f);
    return {pw, ph, dpi};
}

void SdlWindow::SyncDisplay() {
    const WindowMetrics m = Metrics();
    if (m.width == Display::Width() && m.height == Display::Height() && m.dpi == Display::Dpi()) return;
    Display::Set(m.width, m.height, m.dpi);
    Canvas::RefreshAll();
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::Resize(int width, int height) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    OutputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window sizes are in points; on a high-density screen one point is several pixels.
    float density = ww > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    SDL_SetWindowSize(window_, static_cast<int>(static_cast<float>(width) / density + 0.5f),
                      static_cast<int>(static_cast<float>(height) / density + 0.5f));
    // The window system answers in its own time; wait for it (briefly), so a safe area set right
    // after this is not reset by the size event arriving a frame later.
    for (int tries = 0; tries < 50; ++tries) {
        SDL_PumpEvents();
        OutputSize(pw, ph);
        if (pw == width && ph == height) break;
        SDL_Delay(10);
    }
    SyncDisplay();
    drawer_.Invalidate();
}

void SdlWindow::OutputSize(int& width, int& height) const {
    if (renderer_ != nullptr)
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    else
        SDL_GetWindowSizeInPixels(window_, &width, &height);
}

int SdlWindow::FingerId(long long sdlFinger, bool pressing) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!pressing) return -2;
    auto inUse = [&](int id) {
        for (auto& [k, v] : fingers_)
            if (v == id) return true;
        return false;
    };
    int id = 0;
    while (inUse(id)) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void SdlWindow::SetPaused(bool paused, Scene& scene, PointerRouter& router) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        router.CancelAll();
        fingers_.clear();
    }
    scene.ApplicationPause(paused);
}

void SdlWindow::HandleWindowEvent(const SDL_Event& e, Scene& scene, PointerRouter& router) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            SyncDisplay();
            drawer_.Invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            drawer_.Invalidate();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetPaused(true, scene, router);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false, scene, router);
            break;
        default:
            break;
    }
}

bool SdlWindow::PumpEvents(Scene& scene, PointerRouter& router) {
    bool open = true;
    int pw = 0, ph = 0, ww = 1, wh = 1;
    OutputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window points to drawable pixels, flipped so that y grows upward.
    float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    auto mouse = [&](int x, int y) {
        return FlipY(Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy}, static_cast<float>(ph));
    };
    auto finger = [&](float x, float y) {
        return FlipY(Vec2{x * static_cast<float>(pw), y * static_cast<float>(ph)}, static_cast<float>(ph));
    };

    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e, scene, router);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    router.Press(Input::kMousePointerId, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    router.Move(Input::kMousePointerId, mouse(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    router.Release(Input::kMousePointerId, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                // SDL counts away from the user as positive; ours is toward the user (later rows).
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                router.Scroll(mouse(e.wheel.mouseX, e.wheel.mouseY),
                              Vec2{e.wheel.preciseX, -e.wheel.preciseY} * flip);
                break;
            }
            case SDL_FINGERDOWN:
                router.Press(FingerId(e.tfinger.fingerId, true), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (int id = FingerId(e.tfinger.fingerId, false); id >= 0)
                    router.Move(id, finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
                    router.Release(id, finger(e.tfinger.x, e.tfinger.y));
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::PressBack();
                break;
            default:
                break;
        }
    }
    return open;
}

bool SdlWindow::Present(Scene& scene) {
    if (!drawer_.Update(scene, list_)) return false;
    Uint64 before = 0;
    if (backend_) {
        backend_->Draw(list_);
        before = SDL_GetPerformanceCounter();
        SDL_RenderPresent(renderer_);
    } else {
        if (!PresentSoftware()) return false;
        before = SDL_GetPerformanceCounter();
    }
    lastPresentWait_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    FrameStats::CountDrawnFrame();
    return true;
}

bool SdlWindow::PresentSoftware() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    // A new size starts from a clean picture; after that only the damage is painted and shown.
    bool whole = !software_ || software_->Width() != target->w || software_->Height() != target->h;
    if (whole) software_ = std::make_unique<OffscreenRenderer>(target->w, target->h, *fonts_);
    if (!software_->IsReady()) return false;
    // A copy, not a blend: the picture's alpha is whatever the last paint left there.
    SDL_SetSurfaceBlendMode(software_->Surface(), SDL_BLENDMODE_NONE);
    static std::vector<SDL_Rect> shown;  // the main thread's, kept between frames
    shown.clear();
    if (whole) {
        software_->Draw(list_);
        shown.push_back({0, 0, target->w, target->h});
    } else {
        software_->Draw(list_, drawer_.Damage());
        // World rectangles are y up; the window's rows run from the top.
        for (const Rect& r : drawer_.Damage())
            shown.push_back({static_cast<int>(r.x), FlipY(static_cast<int>(r.yMax()), target->h),
                             static_cast<int>(r.width), static_cast<int>(r.height)});
    }
    for (SDL_Rect& d : shown) SDL_BlitSurface(software_->Surface(), &d, target, &d);
    return SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) == 0;
}

Color SdlWindow::ShownPixelAt(int x, int y) const {
    SDL_Surface* s = backend_ ? nullptr : SDL_GetWindowSurface(window_);
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 4)
        return Color::Clear();
    Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                               FlipRow(y, s->h) * s->pitch)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

bool SdlWindow::WaitForEvent(double seconds) {
    int ms = static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000.0));
    return SDL_WaitEventTimeout(nullptr, ms) != 0;  // a null event only looks, it takes nothing
}

double SdlWindow::RefreshInterval() const {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

bool SdlWindow::Screenshot(Scene& scene, const std::string& path) {
    drawer_.Update(scene, list_);
    drawer_.Invalidate();  // that picture was never shown: the next Present shows it
    if (!backend_) {
        int w = 0, h = 0;
        OutputSize(w, h);
        OffscreenRenderer shot(w, h, *fonts_);
        shot.Draw(list_);
        return shot.SavePng(path);
    }
    backend_->Draw(list_);
    return backend_->SavePng(path);
}

}  // namespace host
