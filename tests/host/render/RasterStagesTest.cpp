#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/RasterCoverage.h"
#include "host/render/RasterOutline.h"
#include "host/render/RasterSink.h"

namespace {

using host::Color;
using host::Vec2;
using host::raster::Corner;
using host::raster::CoverageScanner;
using host::raster::kFullCoverage;
using host::raster::OutlineBuilder;
using host::raster::PixelBox;
using host::raster::TriangleRun;
using EdgeChoice = OutlineBuilder::EdgeChoice;

// One command's triangles in row space (y down), as the rasteriser hands them to its stages.
struct Shape {
    std::vector<host::Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Corner> corners;
    Color color{1, 0, 0, 1};

    uint32_t Add(Vec2 p) {
        vertices.push_back({p, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Two triangles sharing a diagonal, each with its own vertices: they meet by place only.
    void Quad(float x0, float y0, float x1, float y1) {
        uint32_t a = Add({x0, y0}), b = Add({x1, y0}), c = Add({x1, y1});
        Triangle(a, b, c);
        uint32_t d = Add({x0, y0}), e = Add({x1, y1}), f = Add({x0, y1});
        Triangle(d, e, f);
    }
    auto Count() const { return static_cast<uint32_t>(vertices.size()); }
    auto IndexCount() const { return static_cast<uint32_t>(indices.size()); }
    const Corner* Corners() {
        corners.clear();
        for (const host::Vertex& v : vertices)
            corners.push_back({v.position.x, v.position.y, 0, 0, &v.color});
        return corners.data();
    }
    bool Outline(OutlineBuilder& b, EdgeChoice choice) {
        b.Start(indices.data(), IndexCount(), Count());
        b.FindOutline(vertices.data(), indices.data(), IndexCount(), Count());
        return b.RunOutline(Corners(), indices.data(), 0, IndexCount(), choice);
    }
};

TEST(OutlineBuilder, FindsTheEdgesNoOtherTriangleHasAndRefusesFolds) {
    Shape quad;
    quad.Quad(2, 1, 8, 5);
    OutlineBuilder b;
    ASSERT_TRUE(quad.Outline(b, EdgeChoice::Outline));
    // Triangle edges start at indices 0..5: a-b, b-c, c-a (the diagonal), d-e (the diagonal), e-f, f-d.
    const bool outline[6] = {true, true, false, false, true, true};
    for (uint32_t e = 0; e < 6; ++e) EXPECT_EQ(b.IsOutline(e), outline[e]) << e;
    // Level edges cross no row: the two upright sides are left, turned opposite ways.
    ASSERT_EQ(b.Edges().size(), 2u);
    EXPECT_EQ(b.Edges()[0].winding + b.Edges()[1].winding, 0);
    EXPECT_FLOAT_EQ(b.Bounds().top, 1);
    EXPECT_FLOAT_EQ(b.Bounds().bottom, 5);
    EXPECT_FLOAT_EQ(b.Bounds().left, 2);
    EXPECT_FLOAT_EQ(b.Bounds().right, 8);

    // The same triangle twice, once each way round: its edges cancel, yet it covers pixels.
    Shape folded;
    uint32_t p = folded.Add({0, 0}), q = folded.Add({6, 0}), r = folded.Add({0, 6});
    folded.Triangle(p, q, r);
    folded.Triangle(p, r, q);
    EXPECT_FALSE(folded.Outline(b, EdgeChoice::Uncancelled));
    EXPECT_FALSE(b.AnyOutlineCandidate());  // every vertex is surrounded: no edge to look up
}

TEST(OutlineBuilder, RunsAreApartUnlessTheyShareAVertexOrAPlace) {
    struct Case {
        const char* name;
        float secondX;  // where the second quad starts; the first spans 0..4
        bool apart;
    };
    for (const Case& c : {Case{"apart", 6, true}, Case{"touching at a corner", 4, false}}) {
        Shape s;
        s.Quad(0, 0, 4, 4);
        s.Quad(c.secondX, 4, c.secondX + 4, 8);
        const std::vector<TriangleRun> runs{{0, 6, true}, {6, 12, true}};
        OutlineBuilder b;
        b.Start(s.indices.data(), s.IndexCount(), s.Count());
        EXPECT_EQ(b.RunsApart(s.vertices.data(), s.indices.data(), s.Count(), runs), c.apart) << c.name;
    }
}

// Keeps every span a scan hands on, by row.
struct Recorder final : host::raster::CoverageRows {
    struct Span {
        int x0, x1, coverage;
    };
    std::map<int, std::vector<Span>> rows;
    void Span(int y, int x0, int x1, int coverage) override { rows[y].push_back({x0, x1, coverage}); }
    // Coverage summed over every pixel, in pixels.
    double Total() const {
        double sum = 0;
        for (const auto& [y, spans] : rows)
            for (const auto& s : spans) sum += static_cast<double>(s.x1 - s.x0 + 1) * s.coverage;
        return sum / kFullCoverage;
    }
};

Recorder Scan(Shape& shape, const PixelBox& box) {
    OutlineBuilder b;
    EXPECT_TRUE(shape.Outline(b, EdgeChoice::Outline));
    Recorder out;
    host::raster::CoverageRows& rows = out;  // the sink the scanner is built for besides the rasteriser's
    CoverageScanner().Scan(b.Edges(), b.Bounds(), box, rows);
    return out;
}

TEST(CoverageScanner, GivesEachPixelItsExactShareAndStaysInsideTheBox) {
    Shape rect;
    rect.Quad(2.5f, 1, 7.5f, 4);  // three rows, half a pixel cut at either side
    Recorder r = Scan(rect, {0, 0, 16, 16});
    EXPECT_DOUBLE_EQ(r.Total(), 15.0);
    ASSERT_EQ(r.rows.size(), 3u);
    for (const auto& [y, spans] : r.rows) {
        ASSERT_EQ(spans.size(), 3u) << y;  // rows with the same cells give the same spans
        EXPECT_EQ(spans[0].x0, 2);
        EXPECT_EQ(spans[0].coverage, kFullCoverage / 2);
        EXPECT_EQ(spans[1].x0, 3);
        EXPECT_EQ(spans[1].x1, 6);
        EXPECT_EQ(spans[1].coverage, kFullCoverage);
        EXPECT_EQ(spans[2].x0, 7);
        EXPECT_EQ(spans[2].coverage, kFullCoverage / 2);
    }

    Recorder clipped = Scan(rect, {0, 2, 5, 16});  // columns 0..4, rows from 2
    EXPECT_DOUBLE_EQ(clipped.Total(), 2 * 2.5);
    EXPECT_EQ(clipped.rows.begin()->first, 2);
    for (const auto& [y, spans] : clipped.rows) EXPECT_LE(spans.back().x1, 4);

    // A shape whose left side lies a hair inside the box's last column, its place rounding up
    // to the column past it: nothing lands outside (there, the next row's first pixel).
    Shape past;
    past.Quad(15.999f, 1, 20, 3);
    for (const auto& [y, spans] : Scan(past, {0, 0, 16, 16}).rows)
        for (const auto& sp : spans) EXPECT_LE(sp.x1, 15) << y;

    Shape slanted;
    uint32_t a = slanted.Add({1.3f, 0.7f}), b = slanted.Add({13.9f, 3.2f}), c = slanted.Add({4.1f, 11.6f});
    slanted.Triangle(a, b, c);
    const double area = 0.5 * std::abs((13.9 - 1.3) * (11.6 - 0.7) - (3.2 - 0.7) * (4.1 - 1.3));
    EXPECT_NEAR(Scan(slanted, {0, 0, 16, 16}).Total(), area, 0.01);
}

// The area of a simple polygon inside the unit pixel at (x, y), clipped edge by edge.
double AreaInPixel(std::vector<Vec2> poly, int x, int y) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            if (inside(p)) out.push_back(p);
            if (inside(p) != inside(q)) out.push_back(cross(p, q));
        }
        poly = out;
    };
    auto atX = [](float k) {
        return [k](Vec2 p, Vec2 q) { return Vec2{k, p.y + (q.y - p.y) * (k - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float k) {
        return [k](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (k - p.y) / (q.y - p.y), k}; };
    };
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    clip([&](Vec2 p) { return p.x >= x0; }, atX(x0));
    clip([&](Vec2 p) { return p.x <= x0 + 1; }, atX(x0 + 1));
    clip([&](Vec2 p) { return p.y >= y0; }, atY(y0));
    clip([&](Vec2 p) { return p.y <= y0 + 1; }, atY(y0 + 1));
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(twice) / 2;
}

// Star-shaped polygons of many short edges (several to a pixel, shallow and steep, some past the
// box on either side), scanned one after another by one scanner: every pixel gets its share.
TEST(CoverageScanner, ManyEdgesInOnePixelAddUpShapeAfterShape) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    CoverageScanner scanner;
    const PixelBox box{2, 1, 30, 27};
    for (int trial = 0; trial < 40; ++trial) {
        const Vec2 centre{4 + 22 * unit(rng), 4 + 18 * unit(rng)};
        const float reach = 2 + 10 * unit(rng);
        const int corners = 5 + trial % 40;
        Shape star;
        std::vector<Vec2> poly;
        const uint32_t middle = star.Add(centre);
        for (int k = 0; k < corners; ++k) {
            const float angle =
                6.2831853f * (static_cast<float>(k) + 0.8f * unit(rng)) / static_cast<float>(corners);
            const float r = reach * (0.5f + 0.5f * unit(rng));
            poly.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
            star.Add(poly.back());
        }
        for (int k = 0; k < corners; ++k)
            star.Triangle(middle, 1 + static_cast<uint32_t>(k), 1 + static_cast<uint32_t>((k + 1) % corners));
        OutlineBuilder b;
        ASSERT_TRUE(star.Outline(b, EdgeChoice::Outline)) << trial;
        Recorder got;
        host::raster::CoverageRows& rows = got;
        scanner.Scan(b.Edges(), b.Bounds(), box, rows);
        std::map<std::pair<int, int>, double> share;
        for (const auto& [y, spans] : got.rows)
            for (const auto& sp : spans)
                for (int x = sp.x0; x <= sp.x1; ++x) {
                    ASSERT_TRUE(x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) << trial;
                    share[{x, y}] += static_cast<double>(sp.coverage) / kFullCoverage;
                }
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const auto it = share.find({x, y});
                const double want = AreaInPixel(poly, x, y);
                ASSERT_NEAR(it != share.end() ? it->second : 0.0, want, 0.02)
                    << "trial " << trial << " pixel " << x << "," << y;
            }
    }
}

TEST(ColourSpanSink, BlendsByCoverageAndLeavesWhatALaterCommandHides) {
    std::vector<uint32_t> pixels(8 * 2, 0xFF000000u);
    const std::vector<host::raster::Occluder> hiding{{{4, 0, 6, 1}, 3}};  // row 0, columns 4..5
    const auto& ops = host::raster::Spans(host::raster::BestSimdLevel());
    host::raster::ColourSpanSink sink(pixels.data(), 8, ops, 0xFF0000u, 256, &hiding, 2);
    sink.Span(0, 0, 7, kFullCoverage);
    sink.Span(1, 0, 3, kFullCoverage / 2);
    sink.Span(1, 4, 4, 1);  // too little to show
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[x], x == 4 || x == 5 ? 0xFF000000u : 0xFFFF0000u) << x;
    EXPECT_EQ(pixels[8], host::raster::BlendPixel(0xFF000000u, 0xFF0000u, 128));
    EXPECT_EQ(pixels[8 + 4], 0xFF000000u);

    // A run of edge pixels, each at its own coverage, around what the occluder hides.
    const int run[] = {kFullCoverage / 4, kFullCoverage / 2, kFullCoverage, 0, kFullCoverage / 8};
    host::raster::ColourSpanSink edges(pixels.data(), 8, ops, 0x00FF00u, 128, &hiding, 2);
    std::vector<uint32_t> before = pixels;
    edges.Run(0, 2, 5, run);
    const uint32_t want[] = {host::raster::BlendPixel(before[2], 0x00FF00u, 32),
                             host::raster::BlendPixel(before[3], 0x00FF00u, 64), before[4], before[5],
                             host::raster::BlendPixel(before[6], 0x00FF00u, 16)};
    for (int x = 2; x < 7; ++x) EXPECT_EQ(pixels[x], want[x - 2]) << x;

    // An occluder of an earlier command hides nothing drawn after it.
    host::raster::ColourSpanSink later(pixels.data(), 8, ops, 0x0000FFu, 256, &hiding, 3);
    later.Span(0, 4, 5, kFullCoverage);
    EXPECT_EQ(pixels[4], 0xFF0000FFu);
}

}  // namespace
