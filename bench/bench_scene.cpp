// Frames of the real game scenes at 1080 x 1920, drawn by our own rasteriser: the home screen
// and a 12 x 12 board, each as a full frame (everything rebuilt and repainted), a still frame
// (a tick that changes nothing) and, on the board, one drag step (the line's head moves by one
// cell and only the damage is repainted). Heap allocations are counted per frame with a counting
// operator new; the target for the still frame and the drag step is 0. The BoardUpdate pair
// times SceneDrawer::Update alone on the board, still and over a drag step from a line's end.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include "game/app/App.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "game/levelplay/LevelPlayScene.h"
#include "game/scene/GameScene.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/ui/PointerRouter.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Out of line, so the compiler does not see a free() of what its own new returned.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;
using namespace Larkspur::Tanglewire;

constexpr int kWidth = 1080, kHeight = 1920;

// The first 12 x 12 level among the shipped ones.
std::string TwelveByTwelve() {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TW_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"rows\":12,\"cols\":12") != std::string::npos) return entry.path().string();
    }
    return {};
}

// One game scene, settled, with the drawer and the picture a window would keep.
struct Game {
    explicit Game(bool board) : router(scene), offscreen(kWidth, kHeight, Fonts()) {
        host::Display::Set(kWidth, kHeight, 320);
        drawer.SetEdgeStyle(host::EdgeStyle::Coverage);  // drawn by our rasteriser, as a window without a GPU
        std::string name = "tw_bench_scene_" + std::to_string(::getpid()) + (board ? "_board" : "_main");
        data = fs::temp_directory_path() / name;
        fs::remove_all(data);
        host::Application::SetHeadless(true);
        host::Application::SetPersistentDataPath(data.string());
        options.headless = true;
        if (board) {
            options.levelFile = TwelveByTwelve();
            BuildLevelPlayScene(scene, options, services);
        } else {
            InstallGameScene();
            CurrentSceneBuilder()(scene, options, services);
            RunScriptText("wait 3\nclick consent_non_personalized_button\n", scene, services, log);
        }
        Frames(180);  // every opening animation has ended
        drawer.Update(scene, list);
        offscreen.Draw(list);
    }
    ~Game() {
        scene.Clear();
        fs::remove_all(data);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1 / 60.0f);
    }
    // A window's frame: tick, update the list, repaint the damage.
    bool Frame() {
        scene.Tick(1 / 60.0f);
        if (!drawer.Update(scene, list)) return false;
        offscreen.Draw(list, drawer.Damage());
        return true;
    }
    static host::SdlFonts& Fonts() {
        static host::SdlFonts fonts;
        static bool installed = (host::TextMeasure::Install(&fonts), true);
        (void)installed;
        return fonts;
    }

    fs::path data;
    AppOptions options;
    AppServices services;
    LogTap log;
    host::Scene scene;
    host::PointerRouter router;
    host::SceneDrawer drawer;
    host::DrawList list;
    host::OffscreenRenderer offscreen;
};

void Report(benchmark::State& state, uint64_t allocs, double damage = -1) {
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    if (damage >= 0) state.counters["damage%"] = damage;
}

void FullFrame(benchmark::State& state, bool board) {
    Game game(board);
    uint64_t before = allocations.load();
    for (auto _ : state) {
        game.scene.Tick(1 / 60.0f);
        game.drawer.Invalidate();
        game.drawer.Update(game.scene, game.list);
        game.offscreen.Draw(game.list);
    }
    Report(state, allocations.load() - before);
}

void StillFrame(benchmark::State& state, bool board) {
    Game game(board);
    game.Frames(2);
    uint64_t before = allocations.load();
    int drawn = 0;
    for (auto _ : state) drawn += game.Frame();
    Report(state, allocations.load() - before);
    state.counters["drawn"] = drawn;
}

void BM_MainScreenFullFrame(benchmark::State& state) {
    FullFrame(state, false);
}
void BM_MainScreenStillFrame(benchmark::State& state) {
    StillFrame(state, false);
}
void BM_BoardFullFrame(benchmark::State& state) {
    FullFrame(state, true);
}
void BM_BoardStillFrame(benchmark::State& state) {
    StillFrame(state, true);
}

// A line's first two cells, row and column, from the 12 x 12 level's "line_coords".
std::optional<std::pair<host::Vec2, host::Vec2>> LineStart(Game& game) {
    std::ifstream in(TwelveByTwelve());
    std::string id, body;
    std::getline(in, id);
    std::getline(in, body);
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("line_coords")) return std::nullopt;
    const auto& line = json["line_coords"][0];
    auto a = game.services.cellCenter(line[0].get<int>(), line[1].get<int>());
    auto b = game.services.cellCenter(line[2].get<int>(), line[3].get<int>());
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// The finger holds a line's first dot and moves between the next cell and back: every frame the
// line grows or shrinks by one cell.
void BM_BoardDragStep(benchmark::State& state) {
    Game game(true);
    auto cells = LineStart(game);
    if (!cells) {
        state.SkipWithError("no line to drag");
        return;
    }
    const host::Vec2 *a = &cells->first, *b = &cells->second;
    game.router.Press(0, *a);
    game.Frame();
    for (int i = 0; i < 20; ++i) {  // the caches reach their steady size
        game.router.Move(0, i % 2 == 0 ? *b : *a);
        game.Frame();
    }
    uint64_t before = allocations.load();
    double damaged = 0;
    int n = 0;
    for (auto _ : state) {
        game.router.Move(0, n % 2 == 0 ? *b : *a);
        game.Frame();
        damaged += game.drawer.DamageArea();
        ++n;
    }
    Report(state, allocations.load() - before, 100.0 * damaged / n / (double(kWidth) * kHeight));
    game.router.Release(0, *a);
}

// The thread's CPU time, seconds: on a shared machine wall time counts other programs' turns.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// SceneDrawer::Update alone, each frame after its tick (and its pointer move when dragging).
void BoardUpdate(benchmark::State& state, bool drag) {
    Game game(true);
    auto cells = LineStart(game);
    if (!cells) {
        state.SkipWithError("no line to drag");
        return;
    }
    auto [a, b] = *cells;
    if (drag) game.router.Press(0, a);
    for (int i = 0; i < 20; ++i) {  // the caches reach their steady size
        if (drag) game.router.Move(0, i % 2 == 0 ? b : a);
        game.Frame();
    }
    int n = 0, changed = 0;
    for (auto _ : state) {
        if (drag) game.router.Move(0, n % 2 == 0 ? b : a);
        game.scene.Tick(1 / 60.0f);
        double start = ThreadSeconds();
        changed += game.drawer.Update(game.scene, game.list);
        state.SetIterationTime(ThreadSeconds() - start);
        ++n;
    }
    state.counters["changed%"] = 100.0 * changed / std::max(n, 1);
    state.counters["walked"] = static_cast<double>(game.drawer.WalkedCount());
    state.counters["keyed"] = static_cast<double>(game.drawer.KeyedCount());
    if (drag) game.router.Release(0, a);
}

// A drawer's first Update on the board: every node walked and every piece made, as when a
// screen's nodes are shown for the first time.
void BM_BoardFirstUpdate(benchmark::State& state) {
    Game game(true);
    game.Frames(2);
    size_t walked = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        host::SceneDrawer drawer;
        host::DrawList list;
        uint64_t before = allocations.load();
        double start = ThreadSeconds();
        drawer.Update(game.scene, list);
        state.SetIterationTime(ThreadSeconds() - start);
        allocs += allocations.load() - before;
        walked = drawer.WalkedCount();
    }
    Report(state, allocs);
    state.counters["walked"] = static_cast<double>(walked);
}

void BM_BoardUpdateStill(benchmark::State& state) {
    BoardUpdate(state, false);
}
void BM_BoardUpdateDrag(benchmark::State& state) {
    BoardUpdate(state, true);
}

BENCHMARK(BM_MainScreenFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenStillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardStillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFirstUpdate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardUpdateStill)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardUpdateDrag)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    host::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("targets: allocs/frame 0 for the still frames and the drag step; damage%% a few percent\n");
    benchmark::Shutdown();
    return 0;
}
