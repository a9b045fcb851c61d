// One frame of a busy interface: 500 nodes (list rows with panels, labels, icons, progress
// rings and badges) built into a draw list and drawn offscreen, beside cairo drawing the same
// scene anti-aliased into a surface of the same size. The summary prints each figure beside
// its target.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <numbers>
#include <string>
#include <vector>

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

// Every heap allocation in the program is counted, so a benchmark can report how many one frame makes.
std::atomic<long> g_allocations{0};

// Replaces the global operator new, so C++ allocations anywhere in the program pass through the
// counter that Frames reads. Array new arrives here too through its default forwarding, while
// direct malloc calls, as in C libraries, do not. The increment is relaxed because only the total
// matters, not its order against other memory.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the operator new above: memory from malloc has to go back through free.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form when it knows the object's size, so it is replaced along
// with the plain one.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Runs the loop and reports the heap allocations per frame after the first one.
template <class Frame>
void Frames(benchmark::State& state, Frame&& frame) {
    frame();  // warms the caches and working buffers
    // Read after the warm-up frame, so the first-time growth of buffers is left out. 300
    // allocations over 100 frames report as 3.
    long before = g_allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// The five are the row itself, its label, icon, ring and dot; with LabelsOnly just the row and its
// label are made.
constexpr int kRows = 100;   // five nodes a row
std::string g_outDir = ".";  // the pictures of the last frames go beside the program
const host::Color kBackground = host::Color::FromHex("#0F1420");

// What a frame holds: the whole interface, or its labels alone (the text runs' own cost).
enum class Content { Everything, LabelsOnly };

// The order in which nodes are created matters to others: BM_OneNodeChange finds its panel as a
// numbered child of the canvas.
void BuildScene(host::Scene& scene, Content content) {
    host::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<host::Canvas>();
    for (int i = 0; i < kRows; ++i) {
        float x = static_cast<float>(i % 4) * 270, y = static_cast<float>(i / 4) * 76;
        host::Node* row = canvas->CreateChild("Row");
        row->Transform().Place({0, 0}, {0, 0}, {x + 6, y + 6}, {258, 70});
        host::Node* label = row->CreateChild("Label");
        label->Transform().StretchToParent();
        auto* text = label->AddComponent<host::Text>();
        // CairoScene::DrawText takes apart exactly this form of text, so the two must change
        // together.
        text->text = "Level <color=#FFC83D>" + std::to_string(i + 1) + "</color>";
        text->fontSize = 28;
        text->alignment = host::TextAnchor::MiddleLeft;
        if (content == Content::LabelsOnly) continue;

        // The panel is a component of the row node itself, not a child, so it is painted beneath
        // the label, icon, ring and dot.
        auto* panel = row->AddComponent<host::Image>();
        panel->shape = host::ImageShape::RoundedRect;
        panel->cornerRadius = 16;
        panel->color = host::Color::FromHex("#1C2333");
        panel->outlineWidth = 2;
        panel->outlineColor = host::Color::FromHex("#2C3548");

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
        // Runs from 0 to 0.9 in steps of a tenth, so every tenth row has an empty ring and none
        // has a closed one.
        r->fillAmount = static_cast<float>(i % 10) / 10.0f;

        host::Node* dot = row->CreateChild("Dot");
        dot->Transform().Place({0, 1}, {0.5f, 0.5f}, {10, -10}, {14, 14});
        dot->AddComponent<host::Image>()->shape = host::ImageShape::Ellipse;
    }
}

// The display size and the font measurer are global, so they are set before the scene is built and
// ticked. `fonts` is declared before `scene` and therefore outlives it during destruction.
struct Setup {
    explicit Setup(int width = 1080, Content content = Content::Everything)
        : width(width), height(width * 16 / 9) {
        host::Display::Set(width, height, 320);
        host::TextMeasure::Install(&fonts);
        BuildScene(scene, content);
        // One tick is run here so that the drawers and CairoScene read the scene after its first
        // frame.
        scene.Tick(1 / 60.0f);
    }
    // Runs before the members are destroyed, so the global measurer no longer points at `fonts`
    // when they go.
    ~Setup() { host::TextMeasure::Install(nullptr); }
    int width, height;
    host::SdlFonts fonts;
    host::Scene scene;
};

// ---- The same scene through cairo ----------------------------------------------------------

// Draws the scene's images and labels as cairo paths and text, in display pixels (y down).
class CairoScene {
public:
    // Flattens the tree into a list once, so walking the scene is no part of cairo's measured
    // frame. Boxes are fixed at this point, but the items keep pointers to the components, so the
    // scene must outlive this object.
    CairoScene(host::Scene& scene, int height) : height_(static_cast<float>(height)) {
        for (host::Node* root : scene.Roots()) Collect(*root);
    }

    // The background is painted first to cover the previous frame, and then the items in list
    // order, later ones on top.
    void Draw(cairo_t* cr) const {
        Source(cr, kBackground);
        cairo_paint(cr);
        for (const Item& item : items_) item.image ? DrawImage(cr, item) : DrawText(cr, item);
    }

private:
    // Exactly one of the two pointers is set, and Draw chooses the painter by it. A node with both
    // an image and a text gives two items.
    struct Item {
        const host::Image* image = nullptr;
        const host::Text* text = nullptr;
        double x, y, w, h, scale;  // box in cairo pixels, local units to pixels
    };

    void Collect(host::Node& node) {
        // An inactive node hides its whole subtree, since its children are not visited either.
        if (!node.ActiveSelf()) return;
        Vec box = Box(node);
        // The image goes in before the text, and both before the children, so parents lie beneath
        // what they contain.
        if (auto* image = node.GetComponent<host::Image>())
            items_.push_back({image, nullptr, box.x, box.y, box.w, box.h, box.s});
        if (auto* text = node.GetComponent<host::Text>())
            items_.push_back({nullptr, text, box.x, box.y, box.w, box.h, box.s});
        for (host::Node* child : node.Children()) Collect(*child);
    }
    struct Vec {
        double x, y, w, h, s;
    };
    // Scene rectangles have y pointing up and cairo has it pointing down, so the box's top is the
    // height minus yMax: 957 on a 960 high display becomes 3. The scale compares the width on
    // screen with the local width: 258 units shown 129 pixels wide give 0.5. A node without width
    // gets 1 to avoid dividing by zero.
    Vec Box(host::Node& node) const {
        host::Rect r = node.Transform().WorldRect();
        double local = node.Transform().Width();
        return {r.x, height_ - r.yMax(), r.width, r.height, local > 0 ? r.width / local : 1};
    }
    static void Source(cairo_t* cr, host::Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
    static void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
        // Half the shorter side is the limit, beyond which the corner arcs would overlap.
        r = std::min({r, w / 2, h / 2});
        const double q = std::numbers::pi / 2;
        // Without a new sub-path cairo would draw a line from the current point to the start of
        // the first arc.
        cairo_new_sub_path(cr);
        // The corners go clockwise from the top right, a quarter turn each; cairo_arc adds the
        // straight side from the end of the previous arc.
        cairo_arc(cr, x + w - r, y + r, r, -q, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
        cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
        cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
        cairo_close_path(cr);
    }

    static void DrawImage(cairo_t* cr, const Item& it) {
        const host::Image& img = *it.image;
        const double cx = it.x + it.w / 2, cy = it.y + it.h / 2;
        // cairo_show_text leaves a current point behind, so a path started after a label must
        // first be cleared.
        cairo_new_path(cr);
        switch (img.shape) {
            // Drawn as a circle from the width alone, which fits the square 14 x 14 dots of this
            // scene.
            case host::ImageShape::Ellipse:
                Source(cr, img.color);
                cairo_arc(cr, cx, cy, it.w / 2, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
                return;
            case host::ImageShape::Ring: {
                // An empty ring draws nothing; a stroke of no length with round caps would still
                // leave a dot.
                if (img.fillAmount <= 0) return;
                // The stroke is centred on its path, so the radius gives up half the thickness: a
                // 40 pixel box with thickness 6 has radius 17, and the outer edge ends at 20.
                double t = img.ringThickness * it.scale, radius = std::min(it.w, it.h) / 2 - t / 2;
                Source(cr, img.color);
                cairo_set_line_width(cr, t);
                // Round ends show only on an open arc; a full ring needs none, as its ends meet.
                cairo_set_line_cap(cr, img.fillAmount < 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                // Starts at the top and runs clockwise, as y points down. A fill of 0.3 covers 108
                // degrees, from -90 to 18.
                double start = -std::numbers::pi / 2;
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, radius, start,
                          start + 2 * std::numbers::pi * std::min(1.0f, img.fillAmount));
                cairo_stroke(cr);
                return;
            }
            case host::ImageShape::Icon:
                return DrawIcon(cr, it);
            default: {
                // Other shapes are drawn as a plain rectangle, by way of a radius of 0.
                double radius = img.shape == host::ImageShape::RoundedRect ? img.cornerRadius * it.scale : 0;
                Source(cr, img.color);
                RoundedRect(cr, it.x, it.y, it.w, it.h, radius);
                cairo_fill(cr);
                if (img.outlineWidth > 0) {
                    // The outline's path is moved in by half its width to keep the stroke inside
                    // the box. With width 2 and corner radius 16 the path has radius 15, and its
                    // outer edge is back at 16.
                    double w = img.outlineWidth * it.scale;
                    Source(cr, img.outlineColor);
                    cairo_set_line_width(cr, w);
                    RoundedRect(cr, it.x + w / 2, it.y + w / 2, it.w - w, it.h - w, radius - w / 2);
                    cairo_stroke(cr);
                }
            }
        }
    }

    // The star and the lock, shaped as the game paints them.
    static void DrawIcon(cairo_t* cr, const Item& it) {
        const host::Image& img = *it.image;
        // Maps fractions of the icon's box, with y up from its bottom edge, to cairo pixels: fy =
        // 1 is the top edge.
        auto u = [&](double fx, double fy, double& x, double& y) {
            x = it.x + fx * it.w;
            y = it.y + (1 - fy) * it.h;
        };
        Source(cr, img.color);
        double x, y;
        if (img.icon == host::Icon::Star) {
            double cx, cy;
            u(0.5, 0.47, cx, cy);
            cairo_new_path(cr);
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between the outer and inner radius. In a
                // 48 pixel box the first lies 24 above the centre and the second 10.8 away from
                // it. The sine is subtracted because y points down.
                double r = (i % 2 == 0 ? 0.5 : 0.225) * it.w, a = (90.0 + 36.0 * i) * std::numbers::pi / 180;
                cairo_line_to(cr, cx + r * std::cos(a), cy - r * std::sin(a));
            }
            // After cairo_new_path the first cairo_line_to acts as a move, so only the last side
            // back to the first corner remains to be closed.
            cairo_close_path(cr);
            cairo_fill(cr);
            return;
        }
        // The lock's bow is one stroke: up the left side, over a half circle and down the right.
        // The arc's radius of 0.19 around 0.5 meets the sides at 0.31 and 0.69.
        cairo_set_line_width(cr, 0.1 * it.w);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        u(0.31, 0.5, x, y);
        cairo_move_to(cr, x, y);
        u(0.5, 0.66, x, y);
        cairo_arc(cr, x, y, 0.19 * it.w, std::numbers::pi, 2 * std::numbers::pi);
        u(0.69, 0.5, x, y);
        cairo_line_to(cr, x, y);
        cairo_stroke(cr);
        // The body reaches from 0.16 to 0.84 across and from 0.56 down to 0.05. It is filled after
        // the bow, whose lower ends at 0.5 it covers.
        u(0.16, 0.56, x, y);
        RoundedRect(cr, x, y, 0.68 * it.w, 0.51 * it.h, 0.08 * it.w);
        cairo_fill(cr);
        // The small disc uses the icon's own colour at 60 percent brightness and must come last,
        // as it lies on the body.
        cairo_set_source_rgba(cr, img.color.r * 0.6, img.color.g * 0.6, img.color.b * 0.6, img.color.a);
        u(0.5, 0.34, x, y);
        cairo_arc(cr, x, y, 0.07 * it.w, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }

    // "Level <color=#FFC83D>N</color>": the plain part, then the tagged part in its colour.
    static void DrawText(cairo_t* cr, const Item& it) {
        const host::Text& text = *it.text;
        const std::string& s = text.text;
        // For "Level <color=#FFC83D>7</color>" this finds 6, 20 and 22: the plain part is the
        // first 6 characters, the tagged part is the one at 21, and the colour is the 7 characters
        // from 13. The text must contain one such pair of tags.
        size_t open = s.find("<color="), close = s.find('>', open), end = s.find("</color>");
        std::string plain = s.substr(0, open), tagged = s.substr(close + 1, end - close - 1);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, text.fontSize * it.scale);
        // cairo places text by its baseline, so 0.35 of the font size below the middle roughly
        // centres the line; at size 28 that is 9.8 units.
        cairo_move_to(cr, it.x, it.y + it.h / 2 + text.fontSize * it.scale * 0.35);
        Source(cr, text.color);
        // This moves the current point to the end of the plain part, so the tagged part follows on
        // without a move of its own.
        cairo_show_text(cr, plain.c_str());
        Source(cr, host::Color::FromHex(s.substr(open + 7, close - open - 7).c_str()));
        cairo_show_text(cr, tagged.c_str());
    }

    // The display's height in pixels, needed to turn y over in Box.
    float height_;
    std::vector<Item> items_;
};

// ---- Benchmarks ----------------------------------------------------------------------------

// Lists for our rasteriser, which smooths outlines by coverage: shapes without soft rims.
host::SceneDrawer CoverageDrawer() {
    host::SceneDrawer drawer;
    drawer.SetEdgeStyle(host::EdgeStyle::Coverage);
    return drawer;
}

void BM_BuildDrawList(benchmark::State& state) {
    Setup s;
    host::SceneDrawer drawer = CoverageDrawer();
    host::DrawList list;
    for (auto _ : state) {
        // The same list is passed every time, and the counts below describe the last build.
        drawer.Build(s.scene, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// A full repaint of the built list, at a phone-like 540 x 960, at 720 x 1280 (where the labels
// are drawn at a scale of their rendered size) and at the full 1080 x 1920.
void BM_FullRepaint(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    host::OffscreenRenderer target(s.width, s.height, s.fonts);
    host::DrawList list;
    // Built once before the loop, so only the drawing is measured.
    CoverageDrawer().Build(s.scene, list);
    Frames(state, [&] { target.Draw(list, kBackground); });
    // Saved after the timed loop, so encoding the picture does not count.
    if (state.range(0) == 1080) target.SavePng(g_outDir + "/bench_render_ours.png");
}
BENCHMARK(BM_FullRepaint)->Arg(540)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

// Cairo's frame; the last one at 1080 x 1920 is written to `png` when one is named.
void CairoRepaint(benchmark::State& state, Content content, const char* png) {
    Setup s(static_cast<int>(state.range(0)), content);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    CairoScene scene(s.scene, s.height);
    for (auto _ : state) {
        scene.Draw(cr);
        // Flushing inside the loop makes sure that any pending drawing is finished within the
        // frame being timed.
        cairo_surface_flush(surface);
    }
    if (png != nullptr && state.range(0) == 1080)
        cairo_surface_write_to_png(surface, (g_outDir + "/" + png).c_str());
    // cairo objects have no destructors to release them, so both are given back by hand.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_CairoFullRepaint(benchmark::State& state) {
    CairoRepaint(state, Content::Everything, "bench_render_cairo.png");
}
BENCHMARK(BM_CairoFullRepaint)->Arg(540)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

// Both full repaints in turn, frame by frame, so that a shift in the shared machine's load falls
// on both sides alike: each side's time and cairo's against ours over the same stretch of time.
void BM_PairedFullRepaint(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    host::OffscreenRenderer target(s.width, s.height, s.fonts);
    host::DrawList list;
    CoverageDrawer().Build(s.scene, list);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    CairoScene scene(s.scene, s.height);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    // An untimed first frame, so that filling our caches does not weigh on the sums.
    target.Draw(list, kBackground);
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        target.Draw(list, kBackground);
        // One reading ends our share and starts cairo's, so no time falls between the two.
        const Clock::time_point t1 = Clock::now();
        scene.Draw(cr);
        cairo_surface_flush(surface);
        ours += t1 - t0;
        theirs += Clock::now() - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / frames;
    state.counters["cairo_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / frames;
    // A ratio of the summed times, not a mean of per-frame ratios: 100 ms against 40 ms gives 2.5.
    // SummaryReporter picks this counter up by its name.
    state.counters["ratio"] = std::chrono::duration<double>(theirs) / std::chrono::duration<double>(ours);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PairedFullRepaint)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// The labels alone: what the text runs cost each side (the clear included). At 720 x 1280 the
// labels are drawn at a scale of their rendered size, as on most screens.
void BM_TextRepaint(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)), Content::LabelsOnly);
    host::OffscreenRenderer target(s.width, s.height, s.fonts);
    host::DrawList list;
    CoverageDrawer().Build(s.scene, list);
    // The loop also reports allocations per frame, which shows whether drawing labels still
    // allocates once the caches are warm.
    Frames(state, [&] { target.Draw(list, kBackground); });
    if (state.range(0) == 1080) target.SavePng(g_outDir + "/bench_render_text.png");
}
BENCHMARK(BM_TextRepaint)->Arg(540)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

void BM_CairoTextRepaint(benchmark::State& state) {
    // Passing no name means that no picture is written, even at 1080.
    CairoRepaint(state, Content::LabelsOnly, nullptr);
}
BENCHMARK(BM_CairoTextRepaint)->Arg(540)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

// One panel changes colour: its own bounds are repainted through the damage path, frame after
// frame, from two lists built beforehand (building is measured above).
void BM_OneNodeChange(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    host::OffscreenRenderer target(s.width, s.height, s.fonts);
    host::SceneDrawer drawer = CoverageDrawer();
    host::DrawList lists[2];
    // The first root is the canvas, and its child 42 is a row whose own Image is the panel.
    auto* panel = s.scene.Roots()[0]->Child(42)->GetComponent<host::Image>();
    const host::Color colors[2] = {panel->color, host::Color::FromHex("#3D5AFE")};
    // The two lists come from the same scene and differ in this panel's colour, so bounds taken
    // from the first also serve the second.
    for (int i = 0; i < 2; ++i) {
        panel->color = colors[i];
        drawer.Build(s.scene, lists[i]);
    }
    // The panel's own pixels: every vertex of its commands.
    host::Rect bounds;
    bool first = true;
    for (const host::DrawCommand* cmd : lists[0].CommandsOf(panel))
        for (uint32_t k = 0; k < cmd->vertexCount; ++k) {
            host::Vec2 p = lists[0].vertices[cmd->firstVertex + k].position;
            // The first vertex sets the box; starting from an empty rectangle at the origin would
            // stretch it to there.
            if (first) bounds = {p.x, p.y, 0, 0};
            first = false;
            bounds = host::Rect::MinMax({std::min(bounds.x, p.x), std::min(bounds.y, p.y)},
                                        {std::max(bounds.xMax(), p.x), std::max(bounds.yMax(), p.y)});
        }
    // Outlines are smoothed up to half a pixel beyond the vertices.
    bounds = {bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2};
    // Made once outside the frame, so that it adds nothing to the allocations counted per frame.
    const std::vector<host::Rect> damage{bounds};
    // A full draw must come first, because the later ones repaint only the damaged area and rely
    // on the rest being there.
    target.Draw(lists[0], kBackground);
    int frame = 0;
    // The index is advanced before use, so the frames go 1, 0, 1 and so on. Each one therefore
    // changes the colour last drawn, including the warm-up frame after the full draw of list 0.
    Frames(state, [&] { target.Draw(lists[++frame & 1], damage, kBackground); });
    state.counters["damage_px"] = bounds.width * bounds.height;
}
BENCHMARK(BM_OneNodeChange)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// ---- Summary -------------------------------------------------------------------------------

// Keeps the console report and remembers each run's time (the median when repeated).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Printing is left to the base class. The maps are keyed by the name with its argument, such
    // as BM_FullRepaint/540, and the times are in each benchmark's own unit, which is milliseconds
    // for those in this program.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Of the aggregates only the median is kept; means and deviations would otherwise
            // overwrite it under the same name.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && ms_.count(name) != 0 && medians_.count(name) != 0)
                continue;
            (run.run_type == Run::RT_Aggregate ? medians_ : ms_)[name] = run.GetAdjustedRealTime();
            // Only the paired benchmark sets this counter, so the other runs add nothing to the
            // ratio maps.
            if (auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                (run.run_type == Run::RT_Aggregate ? ratioMedians_ : ratios_)[name] = ratio->second.value;
        }
    }
    // Prefers the median of repeated runs and falls back on the single run. It returns -1 for a
    // benchmark that did not run, which PrintSummary takes as a sign to leave the line out.
    double Ms(const std::string& name) const {
        auto it = medians_.find(name);
        if (it != medians_.end()) return it->second;
        auto single = ms_.find(name);
        return single != ms_.end() ? single->second : -1;
    }

    // The same order of preference as Ms, for the paired ratios.
    double Ratio(const std::string& name) const {
        auto it = ratioMedians_.find(name);
        if (it != ratioMedians_.end()) return it->second;
        auto single = ratios_.find(name);
        return single != ratios_.end() ? single->second : -1;
    }

private:
    std::map<std::string, double> ms_, medians_, ratios_, ratioMedians_;
};

// A comparison is printed only when both sides ran, so a filtered run gives a shorter summary and
// no false figures.
void PrintSummary(const SummaryReporter& r) {
    std::printf("\nRasteriser against its targets (median ms)\n");
    for (const char* size : {"540", "720", "1080"}) {
        double text = r.Ms(std::string("BM_TextRepaint/") + size),
               cairoText = r.Ms(std::string("BM_CairoTextRepaint/") + size);
        if (text > 0 && cairoText > 0)
            std::printf("  labels alone %4s: %6.3f ms, cairo %6.3f ms, %.2fx faster\n", size, text, cairoText,
                        cairoText / text);
    }
    for (const char* size : {"540", "720", "1080"}) {
        double ours = r.Ms(std::string("BM_FullRepaint/") + size),
               cairo = r.Ms(std::string("BM_CairoFullRepaint/") + size);
        // Times of 2 ms for ours and 5 ms for cairo print as 2.50x and meet the target.
        if (ours > 0 && cairo > 0)
            std::printf("  full repaint %4s: %6.3f ms, cairo %6.3f ms, %.2fx faster  (target >= 2x)  %s\n",
                        size, ours, cairo, cairo / ours, cairo / ours >= 2 ? "met" : "MISSED");
        // The paired and one-node benchmarks are not registered at 720, so for that size both
        // lookups give -1 and their lines are skipped.
        double paired = r.Ratio(std::string("BM_PairedFullRepaint/") + size);
        if (paired > 0)
            std::printf("  full repaint %4s, frames in turn: %.2fx faster  (target >= 2x)  %s\n", size,
                        paired, paired >= 2 ? "met" : "MISSED");
        double change = r.Ms(std::string("BM_OneNodeChange/") + size);
        if (change > 0)
            std::printf("  one-node change %4s: %6.3f ms  (target <= 0.3 ms)  %s\n", size, change,
                        change <= 0.3 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string self = argv[0];
    // Set before the benchmarks run, as they write their pictures there: build/bench/bench_render
    // gives build/bench. A name without a slash leaves the current directory.
    if (size_t slash = self.rfind('/'); slash != std::string::npos) g_outDir = self.substr(0, slash);
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here instead of starting a long run with the wrong
    // settings.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    // The reporter takes the place of the default console output, and it has to have seen all runs
    // before PrintSummary reads it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
