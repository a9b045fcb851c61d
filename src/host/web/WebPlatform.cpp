#include "host/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "host/audio/Mixer.h"
#include "host/math/FlipY.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/platform/LinkOpener.h"
#include "host/platform/Log.h"
#include "host/render/DrawList.h"
#include "host/render/FrameStats.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerRouter.h"
#include "host/web/Surface.h"
#include "host/web/WebFonts.h"
#include "host/web/WebMixer.h"

// The page's side lives in Module.twPage (tanglewire-page.js); these are its entry points.
// clang-format off
EM_JS(void, tw_web_metrics, (double* out), {
    const m = Module.twPage.metrics();
    for (let i = 0; i < 7; ++i) HEAPF64[(out >> 3) + i] = m[i];
});
EM_JS(void, tw_web_claim_save, (), { Module.twPage.claimSave(); });
EM_JS(void, tw_web_start_failed, (const char* text), { Module.twPage.startFailed(UTF8ToString(text)); });
EM_JS(void, tw_web_renderer, (const char* name), { window.tanglewire.renderer = UTF8ToString(name); });
EM_JS(void, tw_web_frame_done, (double ms, int drawn), { Module.twPage.frameDone(ms, drawn !== 0); });
EM_JS(int, tw_web_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });
EM_JS(void, tw_web_vibrate, (int ms), { navigator.vibrate(ms); });
EM_JS(int, tw_web_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
EM_JS(void, tw_web_leave, (), { Module.twPage.leave(); });
// clang-format on

namespace host {

namespace {

constexpr double kLongestStep = 0.1;         // a frame after a long stall (a hidden tab) steps at most this
constexpr double kFrameInterval = 1.0 / 60;  // what a step after a rest is measured against

void FrameCallback();
void RestEnded(void*);

// The one page: what the loop and the page's entry points share.
struct Page {
    Scene* scene = nullptr;
    PointerRouter* router = nullptr;
    FrameClient* client = nullptr;
    LoopSettings loop;
    bool fixedDisplay = false, fixedSafeArea = false;
    std::unique_ptr<WebFonts> fonts;
    std::unique_ptr<Surface> surface;
    DrawList list;
    SceneDrawer drawer;
    std::function<std::string(const std::string&)> runScript;
    std::function<void()> saveReady;
    double lastFrame = 0;
    int64_t frames = 0;
    // The loop rests between frames while nothing moves: no animation frame is asked for, only a
    // timer for the next due moment of game time (restTimer, 0 for none).
    bool frameAsked = false;
    long restTimer = 0;
    double restLength = 0;
    double longestStep = kLongestStep;
    bool paused = false;
    bool backFromHistory = false;  // the last back press came from the browser's history, not a key

    static Page& Get() {
        static Page page;
        return page;
    }

    void End() {
        CancelRest();
        FrameClient* ending = client;
        scene = nullptr;
        router = nullptr;
        client = nullptr;
        if (ending != nullptr) ending->LoopEnded();
    }

    void Frame() {
        if (scene == nullptr) return;
        if ((loop.maxFrames >= 0 && frames >= loop.maxFrames) || !client->BeginFrame()) {
            End();
            return;
        }
        double start = emscripten_get_now();
        float dt = loop.fixedStep > 0
                       ? loop.fixedStep
                       : static_cast<float>(std::min((start - lastFrame) / 1000.0, longestStep));
        lastFrame = start;
        longestStep = kLongestStep;
        if (!paused) scene->Tick(std::max(dt, 0.0f));
        bool drawn = Present();
        ++frames;
        tw_web_frame_done(emscripten_get_now() - start, drawn ? 1 : 0);
        if (scene != nullptr) PlanNext(drawn);
    }

    // As the desktop loop: frames run while something moves; then the page rests until a timer
    // for the next due routine or request, or until something from outside wakes it. Fixed steps
    // and counted runs keep a frame on every animation frame, as they always have.
    void PlanNext(bool drawn) {
        double wake = std::min(FrameRequests::Take(), scene->Routines().NextWake());
        double rest = wake - Time::Now();
        if (loop.fixedStep > 0 || loop.maxFrames >= 0 || drawn || rest <= 0) {
            AskFrame();
            return;
        }
        // A paused game does not tick; showing the page again wakes it.
        if (paused || wake == FrameRequests::kNone) return;
        restLength = rest;
        restTimer = emscripten_set_timeout(RestEnded, rest * 1000.0, nullptr);
    }

    void AskFrame() {
        if (frameAsked) return;
        frameAsked = true;
        emscripten_request_animation_frame(
            [](double, void*) -> EM_BOOL {
                FrameCallback();
                return EM_FALSE;
            },
            nullptr);
    }

    void CancelRest() {
        if (restTimer != 0) emscripten_clear_timeout(restTimer);
        restTimer = 0;
    }

    // Something may have changed what the game shows: input, a callback, the page's size. Waking
    // for a timer the rest counts as game time; waking for anything else it does not, so what the
    // input starts does not begin with a jump.
    void Wake(bool forTimer) {
        if (scene == nullptr || frameAsked) return;
        longestStep = forTimer ? restLength + kFrameInterval : 2 * kFrameInterval;
        CancelRest();
        AskFrame();
    }

    bool Present() {
        if (scene == nullptr || !drawer.Update(*scene, list)) return false;
        surface->Render(list, std::max(Display::Width(), 1), std::max(Display::Height(), 1), drawer.Damage());
        FrameStats::CountDrawnFrame();
        return true;
    }

    // Where the canvas shows text: each run's box (turned runs: the box round them), in canvas
    // pixels from the top left, as JSON [[x, y, w, h], ...].
    std::string TextBoxes() const {
        std::ostringstream out;
        out << '[';
        const auto height = static_cast<float>(std::max(Display::Height(), 1));
        bool first = true;
        for (const TextCommand& text : list.texts) {
            float rad = text.rotation * 3.14159265f / 180.0f;
            Vec2 across{std::cos(rad), std::sin(rad)}, down{std::sin(rad), -std::cos(rad)};
            for (const TextRun& run : text.runs) {
                Vec2 corners[4] = {run.position, run.position + across * run.width,
                                   run.position + down * text.lineHeight,
                                   run.position + across * run.width + down * text.lineHeight};
                Vec2 lo = corners[0], hi = corners[0];
                for (Vec2 c : corners) {
                    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
                }
                out << (first ? "" : ",") << '[' << lo.x << ',' << FlipY(hi.y, height) << ',' << hi.x - lo.x
                    << ',' << hi.y - lo.y << ']';
                first = false;
            }
        }
        out << ']';
        return out.str();
    }

    // The game quits on a back press it has nothing left to go back to (its home screen). A page
    // cannot close, so the game goes on; a press that came from the browser's history goes on to
    // the page before this one, as the browser's back would have without the game.
    void Quit() {
        bool leave = backFromHistory;
        backFromHistory = false;
        Log::Info(leave ? "[WebPlatform] The game asked to quit; a page cannot, so the browser's back goes on"
                        : "[WebPlatform] The game asked to quit; a page cannot, so the game goes on");
        if (leave) tw_web_leave();
    }

    void SetPaused(bool pause) {
        if (pause == paused || scene == nullptr) return;
        paused = pause;
        if (pause) router->CancelAll();
        scene->ApplicationPause(pause);
    }
};

void FrameCallback() {
    Page& page = Page::Get();
    page.frameAsked = false;
    page.Frame();
}

void RestEnded(void*) {
    Page& page = Page::Get();
    page.restTimer = 0;
    page.Wake(true);
}

// A C string the page reads and then frees; nullptr when there is no memory for it.
char* CopyForPage(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

std::unique_ptr<Platform> Platform::Open(const PlatformSettings& settings) {
    return std::make_unique<WebPlatform>(settings);
}

WebPlatform::WebPlatform(const PlatformSettings& settings) {
    Page& page = Page::Get();
    page.fonts = std::make_unique<WebFonts>(kFontDir);
    page.surface = Surface::Open(*page.fonts);
    tw_web_renderer(page.surface->Name());
    page.drawer.SetEdgeStyle(page.surface->Edges());
    // A size given at start (the page's display=WxH) is kept; otherwise the page's canvas decides.
    page.fixedDisplay = settings.sizeGiven;
    page.fixedSafeArea = settings.safeAreaGiven;
    if (settings.sizeGiven) Display::Set(settings.width, settings.height, settings.dpi);
    SyncDisplay();
}

WebPlatform::~WebPlatform() {
    Page& page = Page::Get();
    Platform::SetWakeHandler(nullptr);
    if (page.scene != nullptr) page.End();
    page.surface.reset();
    page.fonts.reset();
}

PlatformServices WebPlatform::TakeServices() {
    const Page& page = Page::Get();
    PlatformServices services;
    services.width = Display::Width();
    services.height = Display::Height();
    services.dpi = Display::Dpi();
    if (!page.fixedSafeArea) services.safeArea = Display::SafeArea();
    if (page.fonts->IsLoaded()) services.textMeasure = page.fonts.get();
    services.mixer = std::make_unique<WebMixer>();
    services.openLink = &OpenLinkOnDesktop;
    services.quit = [] { Page::Get().Quit(); };
    if (tw_web_can_vibrate()) services.vibrate = [](int ms) { tw_web_vibrate(ms); };
    services.prefersReducedMotion = tw_web_prefers_reduced_motion();
    services.dataFolder = kSaveDir;
    return services;
}

void WebPlatform::Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) {
    Page& page = Page::Get();
    page.scene = &scene;
    page.router = &router;
    page.client = &client;
    page.loop = loop;
    page.frames = 0;
    page.lastFrame = emscripten_get_now();
    // Posted work, fetch answers and ad callbacks wake a resting page.
    Platform::SetWakeHandler([] { Page::Get().Wake(false); });
    page.AskFrame();
}

bool WebPlatform::Screenshot(Scene&, const std::string& path) {
    Log::Error("[Screenshot] The page cannot write " + path);
    return false;
}

bool WebPlatform::Present(Scene& scene) {
    Page& page = Page::Get();
    return page.scene == &scene && page.Present();
}

void WebPlatform::ResizeDisplay(int width, int height) {
    Display::Set(width, height, Display::Dpi());
}

void WebPlatform::AcceptScripts(const ScriptRunner& runner) {
    Page::Get().runScript = runner;
}

void WebPlatform::SyncDisplay() {
    const Page& page = Page::Get();
    double m[7] = {};
    tw_web_metrics(m);
    int width = page.fixedDisplay ? Display::Width() : std::max(1, static_cast<int>(m[0]));
    int height = page.fixedDisplay ? Display::Height() : std::max(1, static_cast<int>(m[1]));
    float dpi = page.fixedDisplay ? Display::Dpi() : static_cast<float>(m[2]);
    bool changed = width != Display::Width() || height != Display::Height() || dpi != Display::Dpi();
    if (changed) Display::Set(width, height, dpi);
    if (!page.fixedSafeArea) {
        // The page gives insets from the edges of the canvas.
        Rect safe =
            InsideInsets(static_cast<float>(m[3]), static_cast<float>(m[4]), static_cast<float>(m[5]),
                         static_cast<float>(m[6]), static_cast<float>(width), static_cast<float>(height));
        if (safe != Display::SafeArea()) {
            Display::SetSafeArea(safe);
            changed = true;
        }
    }
    if (changed) Canvas::RefreshAll();
}

void WebPlatform::WhenSaveReady(std::function<void()> start) {
    Page::Get().saveReady = std::move(start);
    tw_web_claim_save();
}

void WebPlatform::ReportStartError(const std::string& message) {
    tw_web_start_failed(message.c_str());
}

}  // namespace host

// Called by the page. Positions are canvas pixels from the top left.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tw_web_pointer(int phase, int id, double x, double y) {
    host::Page& page = host::Page::Get();
    if (page.router == nullptr || page.paused) return;
    host::Vec2 p{static_cast<float>(x),
                 static_cast<float>(host::FlipY(y, static_cast<double>(host::Display::Height())))};
    if (phase == 0)
        page.router->Press(id, p);
    else if (phase == 1)
        page.router->Move(id, p);
    else if (phase == 2)
        page.router->Release(id, p);
    else
        page.router->CancelAll();
    page.Wake(false);
}

// Escape (0) or the browser's history back (1).
EMSCRIPTEN_KEEPALIVE void tw_web_back(int fromHistory) {
    host::Page::Get().backFromHistory = fromHistory != 0;
    host::Input::PressBack();
    host::Page::Get().Wake(false);
}

EMSCRIPTEN_KEEPALIVE void tw_web_visibility(int hidden) {
    host::Page::Get().SetPaused(hidden != 0);
    host::Page::Get().Wake(false);
}

EMSCRIPTEN_KEEPALIVE void tw_web_save_ready() {
    std::function<void()> start = std::move(host::Page::Get().saveReady);
    host::Page::Get().saveReady = nullptr;
    if (start) start();
}

EMSCRIPTEN_KEEPALIVE void tw_web_resized() {
    host::WebPlatform::SyncDisplay();
    host::Page::Get().Wake(false);
}

// The lines a script printed, one per line; the page frees the text.
EMSCRIPTEN_KEEPALIVE char* tw_web_run_script(const char* script) {
    host::Page& page = host::Page::Get();
    page.backFromHistory = false;  // the script's key presses are its own
    char* printed = host::CopyForPage(page.runScript && page.scene != nullptr
                                          ? page.runScript(script)
                                          : std::string("script error: the game is not running\n"));
    page.Wake(false);  // what the script started goes on in the page's own frames
    return printed;
}

// The text runs of the picture on the canvas (see Page::TextBoxes); the page frees the text.
EMSCRIPTEN_KEEPALIVE char* tw_web_text_boxes() {
    return host::CopyForPage(host::Page::Get().TextBoxes());
}

}  // extern "C"
