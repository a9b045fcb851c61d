#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/DrawListPainter.h"
#include "host/render/RasterSpans.h"
#include "host/render/ShapePainter.h"
#include "host/render/SoftwareRasterizer.h"

namespace {

using host::Color;
using host::Rect;
using host::Vec2;
using host::raster::SimdLevel;

const SimdLevel kLevels[] = {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Wasm128};

// Every span path gives the scalar path's pixels, whatever the length and starting alignment.
TEST(RasterSpans, EveryPathMatchesTheScalarOne) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<uint32_t> any;
    const host::raster::SpanOps& scalar = host::raster::Spans(SimdLevel::Scalar);
    for (SimdLevel level : kLevels) {
        const host::raster::SpanOps& ops = host::raster::Spans(level);
        for (int trial = 0; trial < 300; ++trial) {
            int n = static_cast<int>(any(rng) % 40), start = static_cast<int>(any(rng) % 8);
            std::vector<uint32_t> base(64);
            std::vector<uint8_t> coverage(64);
            for (uint32_t& p : base) p = any(rng);
            for (uint8_t& c : coverage)
                c = static_cast<uint8_t>(trial % 3 == 0 ? (any(rng) & 1) * 255 : any(rng));
            uint32_t rgb = any(rng) & 0xFFFFFF, a = trial % 5 == 0 ? 256 : any(rng) % 257;
            std::vector<uint32_t> want = base, got = base;
            switch (trial % 3) {
                case 0:
                    scalar.fill(want.data() + start, n, rgb | 0xFF000000u);
                    ops.fill(got.data() + start, n, rgb | 0xFF000000u);
                    break;
                case 1:
                    scalar.blend(want.data() + start, n, rgb, a);
                    ops.blend(got.data() + start, n, rgb, a);
                    break;
                default:
                    scalar.blendCoverage(want.data() + start, coverage.data() + start, n, rgb, a);
                    ops.blendCoverage(got.data() + start, coverage.data() + start, n, rgb, a);
            }
            ASSERT_EQ(got, want) << "level " << static_cast<int>(level) << " trial " << trial;
            // Pixels each at their own opacity, clear and opaque among them.
            std::mt19937 eachRng(static_cast<uint32_t>(trial));
            std::vector<uint16_t> each(64);
            for (uint16_t& e : each)
                e = static_cast<uint16_t>(trial % 4 == 0 ? (any(eachRng) & 1) * 256 : any(eachRng) % 257);
            scalar.blendEach(want.data() + start, each.data() + start, n, rgb);
            ops.blendEach(got.data() + start, each.data() + start, n, rgb);
            ASSERT_EQ(got, want) << "each, level " << static_cast<int>(level) << " trial " << trial;
        }
    }
}

TEST(RasterSpans, BlendEndsAtTheSourceWhenOpaqueAndKeepsTheDestinationWhenClear) {
    EXPECT_EQ(host::raster::BlendPixel(0xFF102030u, 0xABCDEF, 256), 0xFFABCDEFu);
    EXPECT_EQ(host::raster::BlendPixel(0x80102030u, 0xABCDEF, 0), 0x80102030u);
    EXPECT_EQ(host::raster::CoverageFactor(255), 256u);
    EXPECT_EQ(host::raster::CoverageFactor(0), 0u);
}

struct Canvas {
    static constexpr int kW = 64, kH = 48;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, 0);
    host::SoftwareRasterizer raster{pixels.data(), kW, kH, kW};
    // Channel 0..255 of the pixel at column x, world row y (y up).
    int Red(int x, int y) const { return static_cast<int>((pixels[(kH - 1 - y) * kW + x] >> 16) & 0xFF); }
};

// A rectangle of two triangles on fractional edges, in one command.
void Quad(host::DrawList& list, Rect r, Color c) {
    list.BeginTriangles(std::nullopt, nullptr);
    uint32_t a = list.AddVertex(r.Min(), c), b = list.AddVertex({r.xMax(), r.y}, c);
    uint32_t d = list.AddVertex(r.Max(), c), e = list.AddVertex({r.x, r.yMax()}, c);
    list.AddTriangle(a, b, d);
    list.AddTriangle(a, d, e);
}

// Outline edges take the share of each pixel they cover; the diagonal the two triangles share
// stays invisible in a translucent fill (no seam, nothing blended twice).
TEST(SoftwareRasterizer, OutlineEdgesFadeByCoverageAndSharedEdgesLeaveNoSeam) {
    Canvas canvas;
    host::DrawList list;
    Quad(list, {10.25f, 8.5f, 40.5f, 30}, Color(1, 0, 0, 0.5f));
    canvas.raster.Clear(Color::Black());
    canvas.raster.FillTriangles(list, list.commands[0]);
    const int half = 128;  // red at half opacity over black
    for (int y = 9; y < 38; ++y)
        for (int x = 11; x < 50; ++x) ASSERT_NEAR(canvas.Red(x, y), half, 1) << x << "," << y;
    EXPECT_NEAR(canvas.Red(10, 20), half * 0.75, 2);  // three quarters inside the left edge
    EXPECT_NEAR(canvas.Red(50, 20), half * 0.75, 2);  // and the right one (50.75)
    EXPECT_NEAR(canvas.Red(30, 8), half * 0.5, 2);    // half of the bottom row
    EXPECT_EQ(canvas.Red(9, 20), 0);
    EXPECT_EQ(canvas.Red(51, 20), 0);
    EXPECT_EQ(canvas.Red(30, 39), 0);
}

// Vertices repeated at the same place still join without a seam: sharing is by position.
TEST(SoftwareRasterizer, TrianglesJoinedByRepeatedVerticesLeaveNoSeam) {
    Canvas canvas;
    host::DrawList list;
    Color c(1, 0, 0, 0.5f);
    list.BeginTriangles(std::nullopt, nullptr);
    uint32_t a = list.AddVertex({5, 5}, c), b = list.AddVertex({55, 5}, c), d = list.AddVertex({55, 40}, c);
    uint32_t a2 = list.AddVertex({5, 5}, c), d2 = list.AddVertex({55, 40}, c), e = list.AddVertex({5, 40}, c);
    list.AddTriangle(a, b, d);
    list.AddTriangle(a2, d2, e);
    canvas.raster.Clear(Color::Black());
    canvas.raster.FillTriangles(list, list.commands[0]);
    for (int y = 6; y < 39; ++y)
        for (int x = 6; x < 54; ++x) ASSERT_NEAR(canvas.Red(x, y), 128, 1) << x << "," << y;
}

// Broken geometry (not a number, infinities, far-off points) is pinned, never undefined: a NaN
// corner draws nothing, and huge triangles fill what they cover with their one colour.
TEST(SoftwareRasterizer, BrokenCoordinatesArePinned) {
    const float nan = std::nanf(""), inf = INFINITY;
    const Vec2 broken[][3] = {{{nan, 5}, {20, 5}, {10, 30}},
                              {{-inf, -inf}, {inf, 0}, {0, inf}},
                              {{-1e30f, 10}, {1e30f, 10}, {0, 1e30f}}};
    const uint32_t black = host::raster::BlendPixel(0, 0, 256),
                   red = host::raster::BlendPixel(black, 0xFF0000, 128);
    for (const auto& tri : broken) {
        Canvas canvas;
        host::DrawList list;
        list.BeginTriangles(std::nullopt, nullptr);
        for (Vec2 p : tri) list.AddVertex(p, Color(1, 0, 0, 0.5f));
        list.AddTriangle(0, 1, 2);
        canvas.raster.Prepare(list);
        canvas.raster.Clear(Color::Black());
        canvas.raster.FillTriangles(list, list.commands[0]);
        std::vector<uint8_t> mask(16, 255);
        canvas.raster.BlendMask(mask.data(), 4, 4, 4, tri[0], 1, 0, Color::White(), std::nullopt);
        int lit = 0, other = 0;
        for (uint32_t p : canvas.pixels) {
            lit += p == red;
            other += p != red && p != black;
        }
        EXPECT_EQ(other, 0) << tri[0].x;
        if (std::isnan(tri[0].x)) {
            EXPECT_EQ(lit, 0);
        }
    }
}

// A whole frame drawn on every span path, and through an opaque backdrop that hides what lies
// under it, comes out the same as the plain scalar drawing.
TEST(SoftwareRasterizer, SpanPathsAndHiddenPixelsDoNotChangeTheFrame) {
    std::mt19937 rng(11);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    host::DrawList list;
    for (int i = 0; i < 30; ++i) {
        float x = uni(-10, 60), y = uni(-10, 40);
        Color c(uni(0, 1), uni(0, 1), uni(0, 1), i % 4 == 0 ? 1.0f : uni(0.1f, 1));
        if (i == 12) {  // an opaque backdrop as a fan of four about its centre
            list.BeginTriangles(std::nullopt, nullptr);
            Vec2 corners[4] = {{2, 2}, {60, 2}, {60, 45}, {2, 45}};
            uint32_t mid = list.AddVertex({31, 23.5f}, Color(0.2f, 0.3f, 0.4f, 1));
            for (Vec2 p : corners) list.AddVertex(p, Color(0.2f, 0.3f, 0.4f, 1));
            for (uint32_t k = 0; k < 4; ++k) list.AddTriangle(mid, 1 + k, 1 + (k + 1) % 4);
            continue;
        }
        list.BeginTriangles(i % 5 == 0 ? std::optional<Rect>(Rect(8, 6, 30, 25)) : std::nullopt, nullptr);
        uint32_t a = list.AddVertex({x, y}, c);
        uint32_t b = list.AddVertex({x + uni(5, 40), y + uni(-5, 5)}, i % 3 == 0 ? c.WithAlpha(0) : c);
        uint32_t d = list.AddVertex({x + uni(0, 30), y + uni(5, 30)}, c);
        list.AddTriangle(a, b, d);
    }
    auto draw = [&](SimdLevel level, bool prepared) {
        Canvas canvas;
        canvas.raster.UseSimd(level);
        if (prepared) canvas.raster.Prepare(list);
        canvas.raster.Clear(Color(0.1f, 0.1f, 0.1f, 1));
        for (const host::DrawCommand& cmd : list.commands) canvas.raster.FillTriangles(list, cmd);
        return canvas.pixels;
    };
    const std::vector<uint32_t> plain = draw(SimdLevel::Scalar, false);
    // The clear itself passes over what a backdrop will cover: the fan above, and a rectangle
    // as the shape painter makes it, soft rim and all.
    host::DrawList painted;
    host::ShapePainter(painted, host::Affine()).FillRect({2, 2, 58, 43}, Color(0.2f, 0.3f, 0.4f, 1));
    host::DrawList bare;  // and without a rim, for a target that smooths outlines itself
    host::ShapePainter(bare, host::Affine(), host::EdgeStyle::Coverage)
        .FillRect({2, 2, 58, 43}, Color(0.2f, 0.3f, 0.4f, 1));
    for (const host::DrawList* backdrop : {&list, &painted, &bare}) {
        Canvas canvas;
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0x12345678u);
        canvas.raster.Prepare(*backdrop);
        canvas.raster.Clear(Color::Black());
        EXPECT_EQ(canvas.pixels[(Canvas::kH - 1 - 20) * Canvas::kW + 30], 0x12345678u);
        EXPECT_EQ(canvas.pixels[(Canvas::kH - 1 - 1) * Canvas::kW + 30], 0xFF000000u);
    }
    for (SimdLevel level : kLevels) {
        EXPECT_EQ(draw(level, false), plain) << static_cast<int>(level);
        EXPECT_EQ(draw(level, true), plain) << static_cast<int>(level);
    }
}

}  // namespace

namespace {

// Solid 8 x 8 masks for every run but "none", which has no pixels; remembers the sizes asked.
struct SolidMasks final : host::TextMaskSource {
    std::vector<uint8_t> block = std::vector<uint8_t>(64, 255);
    std::vector<int> sizes;
    host::MaskView Mask(const std::string& text, int px, bool) override {
        sizes.push_back(px);
        if (text == "none") return {};
        return {block.data(), 8, 8, 8};
    }
};

}  // namespace

// Commands paint in list order: text over the quad before it, under the quad after it; runs
// without pixels are passed over and masks are asked at the nearest whole size.
TEST(PaintDrawList, PaintsTrianglesAndTextInListOrder) {
    Canvas canvas;
    host::DrawList list;
    Quad(list, {0, 0, 64, 48}, Color(0, 0, 1, 1));
    host::TextCommand text;
    text.pixelSize = 12.4f;
    text.runs.push_back({"none", Color(0, 1, 0, 1), {2, 46}, 8});
    text.runs.push_back({"run", Color(1, 0, 0, 1), {10, 40}, 8});
    text.runs.push_back({"run", Color(1, 0, 0, 1), {40, 40}, 8});
    list.AddText(text, std::nullopt, nullptr);
    Quad(list, {36, 20, 20, 24}, Color(0, 0, 0, 1));  // over the second red run only
    SolidMasks masks;
    canvas.raster.Clear(Color::Black());
    host::PaintDrawList(list, canvas.raster, masks);
    EXPECT_EQ(masks.sizes, (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(canvas.Red(13, 36), 255);  // inside the first red run, scaled a little
    EXPECT_EQ(canvas.Red(44, 36), 0);    // the later quad hides the second
    EXPECT_EQ(canvas.Red(4, 44), 0);     // "none" left the blue quad alone
}

// One-colour shapes fill what their triangles cover, whether or not their outline is convex:
// a fan fills without seams or double blending, a notch or a hole stays empty.
TEST(SoftwareRasterizer, OneColourShapesFillExactlyWhatTheirTrianglesCover) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        std::vector<uint32_t> triangles;
        std::vector<Vec2> inside, outside;  // pixel centres, world rows
    };
    std::vector<Vec2> octagon{{32, 24}};  // a fan about its centre
    for (int k = 0; k < 8; ++k) {
        float t = static_cast<float>(k) * 0.785398f + 0.2f;
        octagon.push_back({32 + 18.3f * std::cos(t), 24 + 18.3f * std::sin(t)});
    }
    std::vector<uint32_t> fan;
    for (uint32_t k = 0; k < 8; ++k) fan.insert(fan.end(), {0, 1 + k, 1 + (k + 1) % 8});
    const Case cases[] = {
        {"fan",
         octagon,
         fan,
         {{32.5f, 24.5f}, {20.5f, 24.5f}, {44.5f, 20.5f}, {32.5f, 38.5f}},
         {{55.5f, 24.5f}}},
        {"notched",
         {{4, 4}, {44, 4}, {44, 40}, {32, 40}, {32, 16}, {16, 16}, {16, 40}, {4, 40}},
         {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4, 0, 5, 6, 0, 6, 7},
         {{10.5f, 30.5f}, {38.5f, 30.5f}, {24.5f, 10.5f}},
         {{24.5f, 30.5f}, {24.5f, 18.5f}}},
        {"framed",
         {{4, 4}, {44, 4}, {44, 44}, {4, 44}, {14, 14}, {34, 14}, {34, 34}, {14, 34}},
         {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7},
         {{8.5f, 24.5f}, {39.5f, 24.5f}},
         {{24.5f, 24.5f}, {16.5f, 16.5f}}},
        // Two triangles crossing each other: where they overlap the colour is blended once.
        {"overlapping",
         {{4, 4}, {44, 4}, {24, 40}, {4, 40}, {44, 40}, {24, 4}},
         {0, 1, 2, 3, 5, 4},
         {{24.5f, 22.5f}, {10.5f, 6.5f}, {24.5f, 38.5f}},
         {{4.5f, 22.5f}}},
    };
    const int half = 128;  // red at half opacity over black
    for (const Case& c : cases) {
        Canvas canvas;
        host::DrawList list;
        list.BeginTriangles(std::nullopt, nullptr);
        for (Vec2 p : c.points) list.AddVertex(p, Color(1, 0, 0, 0.5f));
        for (size_t t = 0; t + 2 < c.triangles.size(); t += 3)
            list.AddTriangle(c.triangles[t], c.triangles[t + 1], c.triangles[t + 2]);
        canvas.raster.Clear(Color::Black());
        canvas.raster.FillTriangles(list, list.commands[0]);
        for (Vec2 p : c.inside)
            EXPECT_NEAR(canvas.Red(static_cast<int>(p.x), static_cast<int>(p.y)), half, 1)
                << c.name << " " << p.x << "," << p.y;
        for (Vec2 p : c.outside)
            EXPECT_EQ(canvas.Red(static_cast<int>(p.x), static_cast<int>(p.y)), 0)
                << c.name << " " << p.x << "," << p.y;
        // The fan's rim fades: some pixels lie strictly between empty and filled.
        int between = 0;
        for (int y = 0; y < Canvas::kH; ++y)
            for (int x = 0; x < Canvas::kW; ++x)
                between += canvas.Red(x, y) > 8 && canvas.Red(x, y) < half - 8;
        if (std::string(c.name) == "fan") {
            EXPECT_GT(between, 40) << c.name;
        }
    }
}

// Triangles of two colours meeting along an edge in one command split its pixels exactly, as a
// one-colour mesh does: nothing of what lies under them shows through the seam.
TEST(SoftwareRasterizer, ColoursMeetingInsideACommandLeaveNoSeam) {
    Canvas canvas;
    host::DrawList list;
    list.BeginTriangles(std::nullopt, nullptr);
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // The diagonal is shared by place only: each colour has its own vertices.
    uint32_t a = list.AddVertex({4.3f, 4.6f}, red), b = list.AddVertex({50.2f, 4.6f}, red),
             c = list.AddVertex({50.2f, 40.1f}, red);
    uint32_t d = list.AddVertex({4.3f, 4.6f}, blue), e = list.AddVertex({50.2f, 40.1f}, blue),
             f = list.AddVertex({4.3f, 40.1f}, blue);
    list.AddTriangle(a, b, c);
    list.AddTriangle(d, e, f);
    canvas.raster.Clear(Color::Black());
    canvas.raster.FillTriangles(list, list.commands[0]);
    for (int y = 6; y < 39; ++y)
        for (int x = 6; x < 49; ++x) {
            const uint32_t p = canvas.pixels[(Canvas::kH - 1 - y) * Canvas::kW + x];
            ASSERT_GE(static_cast<int>((p >> 16) & 0xFF) + static_cast<int>(p & 0xFF), 254) << x << "," << y;
        }
}
