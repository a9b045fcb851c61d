#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/math/Affine.h"
#include "host/render/DrawList.h"
#include "host/render/ShapePainter.h"
#include "host/render/SoftwareRasterizer.h"

namespace {

using host::Color;
using host::Rect;
using host::Vec2;

constexpr int kW = 160, kH = 120;

struct Panel {
    const char* name;
    Rect rect;  // local units
    float radius, band;
    Vec2 at;  // where local (0, 0) lands, world pixels
    float scale;
    float degrees;
    float opacity;
    std::optional<Rect> clip;
    bool marked;  // whether the list says it holds a rounded shape
};

// The panel in its own command, then an opaque bar over part of it (a later command that hides
// what it covers).
host::DrawList Build(const Panel& p) {
    host::DrawList list;
    list.BeginTriangles(p.clip, nullptr);
    host::ShapePainter painter(list, host::Affine::TRS(p.at, p.degrees, p.scale, p.scale),
                               host::EdgeStyle::Coverage);
    const Color colour(0.9f, 0.6f, 0.3f, p.opacity);
    const float radius = std::min(p.radius, std::min(p.rect.width, p.rect.height) * 0.5f);
    const int segments = painter.SegmentsFor(radius, 90);
    if (p.band == 0) {
        painter.FillRoundedRect(p.rect, p.radius, segments, colour);
    } else {
        const Rect in(p.rect.x + p.band, p.rect.y + p.band, p.rect.width - 2 * p.band,
                      p.rect.height - 2 * p.band);
        const std::vector<Vec2> outer = painter.RoundedRectContour(p.rect, p.radius, segments);
        const std::vector<Vec2> inner =
            painter.RoundedRectContour(in, std::max(p.radius - p.band, 0.0f), segments);
        painter.FillRoundedBand(outer, inner, p.rect, p.radius, p.band, colour);
    }
    list.BeginTriangles(std::nullopt, nullptr);
    const Color bar(0.1f, 0.3f, 0.8f, 1);
    const uint32_t a = list.AddVertex({70, 0}, bar), b = list.AddVertex({90, 0}, bar);
    const uint32_t c = list.AddVertex({90, kH}, bar), d = list.AddVertex({70, kH}, bar);
    list.AddTriangle(a, b, c);
    list.AddTriangle(a, c, d);
    return list;
}

// One target drawn to again and again, so that what it keeps from frame to frame is used.
struct Target {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, 0);
    host::SoftwareRasterizer raster{pixels.data(), kW, kH, kW};

    const std::vector<uint32_t>& Draw(const host::DrawList& list, std::optional<Rect> limit) {
        std::fill(pixels.begin(), pixels.end(), 0u);  // outside a limit, last frame's pixels stay
        if (limit)
            raster.LimitTo(*limit);
        else
            raster.LimitToWhole();
        raster.Prepare(list);
        raster.Clear(Color(0.2f, 0.25f, 0.3f, 1));
        for (const host::DrawCommand& c : list.commands) raster.FillTriangles(list, c);
        return pixels;
    }
};

// A rounded panel or band drawn from its kept corner masks leaves the pixels the coverage scan of
// its triangles leaves, wherever it lies in its pixel: the masks come from the same scan and the
// straight edges round their places as the scan does. A place a hair from a 1/256 step can still
// round the other way (the two paths work out the arcs' points apart), so a pixel may differ by
// one step of a channel; on the named panels none does.
TEST(RoundedShapes, CornerMasksGiveTheScansPixels) {
    const Rect clip(20, 30, 110, 60);
    const Panel panels[] = {
        {"panel", {0, 0, 120, 70}, 12, 0, {10, 20}, 1, 0, 1, std::nullopt, true},
        {"quarter phase", {0, 0, 120, 70}, 12, 0, {10.25f, 20.75f}, 1, 0, 1, std::nullopt, true},
        {"odd phase", {0, 0, 97.3f, 61.9f}, 9.7f, 0, {13.61f, 21.13f}, 1, 0, 0.6f, std::nullopt, true},
        {"scaled", {0, 0, 40, 25}, 6, 0, {7.4f, 9.9f}, 3, 0, 1, std::nullopt, true},
        {"small corner", {0, 0, 60, 30}, 1.4f, 0, {30.5f, 40.5f}, 1, 0, 1, std::nullopt, true},
        {"band", {0, 0, 120, 70}, 12, 2, {10.5f, 20.25f}, 1, 0, 1, std::nullopt, true},
        {"band at scale", {0, 0, 45, 30}, 8, 1.5f, {5.3f, 6.7f}, 2.5f, 0, 0.8f, std::nullopt, true},
        {"band as wide as the radius", {0, 0, 90, 50}, 6, 6, {20.8f, 30.1f}, 1, 0, 1, std::nullopt, true},
        {"clipped through corners", {0, 0, 120, 70}, 14, 0, {10.37f, 20.61f}, 1, 0, 1, clip, true},
        {"band clipped", {0, 0, 120, 70}, 14, 3, {10.9f, 20.4f}, 1, 0, 1, clip, true},
        {"partly off the target", {0, 0, 120, 70}, 16, 0, {-20.3f, 70.6f}, 1, 0, 1, std::nullopt, true},
        // Scanned instead: corners that share a pixel, and a turned panel.
        {"pill", {0, 0, 100, 30}, 15, 0, {20.2f, 40.7f}, 1, 0, 1, std::nullopt, true},
        {"turned", {0, 0, 80, 40}, 10, 0, {60, 20}, 1, 20, 1, std::nullopt, false},
    };
    std::vector<Panel> table(std::begin(panels), std::end(panels));
    std::mt19937 rng(11);
    auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 200; ++i) {
        const float scale = any(0.7f, 3);
        table.push_back({"random",
                         {0, 0, any(20, 140) / scale, any(20, 100) / scale},
                         any(1, 20) / scale,
                         i % 2 == 0 ? 0 : any(2, 4) / scale,
                         {any(-5, 20), any(-5, 20)},
                         scale,
                         0,
                         any(0.3f, 1),
                         std::nullopt,
                         true});
    }
    const std::optional<Rect> limits[] = {std::nullopt, Rect(35.5f, 25.25f, 60, 40)};
    int differing = 0;
    Target kept;  // its corner masks serve panel after panel
    for (const Panel& p : table) {
        host::DrawList marked = Build(p);
        ASSERT_EQ(marked.ShapeOf(marked.commands[0]) != nullptr, p.marked) << p.name;
        host::DrawList scanned = marked;
        scanned.commands[0].shape = host::kNoShape;
        for (const std::optional<Rect>& limit : limits) {
            const std::vector<uint32_t> want = Target().Draw(scanned, limit), got = kept.Draw(marked, limit);
            int worst = 0, changed = 0;
            for (size_t i = 0; i < want.size(); ++i) {
                int diff = 0;
                for (int shift : {0, 8, 16, 24})
                    diff = std::max(diff, std::abs(static_cast<int>((want[i] >> shift) & 0xFF) -
                                                   static_cast<int>((got[i] >> shift) & 0xFF)));
                worst = std::max(worst, diff);
                changed += diff > 0 ? 1 : 0;
            }
            EXPECT_LE(worst, 1) << p.name << (limit ? " within a limit" : "");
            // A systematic slip (an edge or a corner a step off) would change a whole row of them.
            EXPECT_LE(changed, 4) << p.name << (limit ? " within a limit" : "");
            if (std::string(p.name) != "random") differing += changed;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
