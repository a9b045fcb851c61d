// One frame of a busy interface: 500 nodes (list rows with panels, labels, icons, progress
// rings and badges) built into a draw list and drawn offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "host/platform/Display.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace {

constexpr int kRows = 100;  // five nodes a row

void BuildScene(host::Scene& scene) {
    host::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<host::Canvas>();
    for (int i = 0; i < kRows; ++i) {
        float x = static_cast<float>(i % 4) * 270, y = static_cast<float>(i / 4) * 76;
        host::Node* row = canvas->CreateChild("Row");
        row->Transform().Place({0, 0}, {0, 0}, {x + 6, y + 6}, {258, 70});
        auto* panel = row->AddComponent<host::Image>();
        panel->shape = host::ImageShape::RoundedRect;
        panel->cornerRadius = 16;
        panel->color = host::Color::FromHex("#1C2333");
        panel->outlineWidth = 2;
        panel->outlineColor = host::Color::FromHex("#2C3548");

        host::Node* label = row->CreateChild("Label");
        label->Transform().StretchToParent();
        auto* text = label->AddComponent<host::Text>();
        text->text = "Level <color=#FFC83D>" + std::to_string(i + 1) + "</color>";
        text->fontSize = 28;
        text->alignment = host::TextAnchor::MiddleLeft;

        host::Node* icon = row->CreateChild("Icon");
        icon->Transform().Place({1, 0.5f}, {1, 0.5f}, {-8, 0}, {48, 48});
        auto* star = icon->AddComponent<host::Image>();
        star->shape = host::ImageShape::Icon;
        star->icon = i % 2 == 0 ? host::Icon::Star : host::Icon::Lock;

        host::Node* ring = row->CreateChild("Ring");
        ring->Transform().Place({1, 0.5f}, {1, 0.5f}, {-64, 0}, {40, 40});
        auto* r = ring->AddComponent<host::Image>();
        r->shape = host::ImageShape::Ring;
        r->ringThickness = 6;
        r->fillAmount = static_cast<float>(i % 10) / 10.0f;

        host::Node* dot = row->CreateChild("Dot");
        dot->Transform().Place({0, 1}, {0.5f, 0.5f}, {10, -10}, {14, 14});
        dot->AddComponent<host::Image>()->shape = host::ImageShape::Ellipse;
    }
}

struct Setup {
    Setup() {
        host::Display::Set(1080, 1920, 320);
        host::TextMeasure::Install(&fonts);
        BuildScene(scene);
        scene.Tick(1 / 60.0f);
    }
    ~Setup() { host::TextMeasure::Install(nullptr); }
    host::SdlFonts fonts;
    host::Scene scene;
};

void BM_BuildDrawList(benchmark::State& state) {
    Setup s;
    host::SceneDrawer drawer;
    host::DrawList list;
    for (auto _ : state) {
        drawer.Build(s.scene, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// Build and draw at a phone-like 540 x 960 and at the full 1080 x 1920 reference size.
void BM_BuildAndDrawOffscreen(benchmark::State& state) {
    Setup s;
    int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    host::Display::Set(w, h, 320);
    host::OffscreenRenderer target(w, h, s.fonts);
    host::SceneDrawer drawer;
    host::DrawList list;
    for (auto _ : state) {
        drawer.Build(s.scene, list);
        target.Draw(list);
    }
}
BENCHMARK(BM_BuildAndDrawOffscreen)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
