#include "framework/widgets/UILine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/scene/Scene.h"

namespace Larkspur {
namespace {

using host::Vec2;

struct LineFixture : ::testing::Test {
    host::Scene scene;
    UILine* line = scene.CreateNode("line")->AddComponent<UILine>();

    LineFixture() {
        line->thickness = 2;
        line->lineRoundness = 4;
    }
    size_t Triangles() const { return line->LineMesh().indices.size() / 3; }
};

TEST_F(LineFixture, SetPointsKeepsOneOfEachRunOfEqualPoints) {
    line->SetPoints({{0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 5}, {0, 0}});
    EXPECT_EQ(line->LinePoints(), (std::vector<Vec2>{{0, 0}, {5, 0}, {5, 5}, {0, 0}}));
    line->SetPoints({{1, 1}});
    EXPECT_EQ(line->LinePoints(), (std::vector<Vec2>{{1, 1}}));
    EXPECT_EQ(Triangles(), 0u);  // fewer than two points draw nothing
}

TEST_F(LineFixture, CollinearPointsGetCapsAndQuadsButNoJoint) {
    line->SetPoints({{0, 0}, {10, 0}, {20, 0}});
    EXPECT_EQ(Triangles(), 2u * 4 + 2 * 2);  // two caps of four, two quads of two

    // The start cap is a half disc behind the first point.
    const host::Mesh& mesh = line->LineMesh();
    for (size_t i = 0; i < 4 * 3; ++i) {
        Vec2 p = mesh.positions[i];
        EXPECT_LE(p.x, 1e-4f);
        if (!(p == Vec2{0, 0})) {
            EXPECT_NEAR(p.Length(), 2, 1e-4);
        }
    }
}

TEST_F(LineFixture, RightAngleTurnGetsAFanOnTheOuterSide) {
    // Left turn at (10, 0): the outer side is below and to the right of the corner.
    line->SetPoints({{0, 0}, {10, 0}, {10, 10}});
    const host::Mesh& mesh = line->LineMesh();
    ASSERT_EQ(Triangles(), 2u * 4 + 2 * 2 + 4);

    // Vertices: start cap (12), first quad (4), second quad (4), joint fan (12), end cap (12).
    const size_t fan = 12 + 4 + 4;
    const Vec2 pivot{10, 0};
    for (size_t t = 0; t < 4; ++t) {
        Vec2 a = mesh.positions[fan + 3 * t], b = mesh.positions[fan + 3 * t + 1],
             c = mesh.positions[fan + 3 * t + 2];
        EXPECT_EQ(c, pivot);
        for (Vec2 rim : {a, b}) {
            EXPECT_NEAR(Vec2::Distance(rim, pivot), 2, 1e-4);
            EXPECT_GE(rim.x, 10 - 1e-4f);
            EXPECT_LE(rim.y, 1e-4f);
        }
    }
    // The fan runs from the second segment's corner to the first segment's corner over 90 degrees.
    EXPECT_NEAR(mesh.positions[fan].x, 12, 1e-4);
    EXPECT_NEAR(mesh.positions[fan].y, 0, 1e-4);
    EXPECT_NEAR(mesh.positions[fan + 10].x, 10, 1e-4);
    EXPECT_NEAR(mesh.positions[fan + 10].y, -2, 1e-4);

    // A right turn puts the fan on the other side.
    line->SetPoints({{0, 0}, {10, 0}, {10, -10}});
    for (size_t i = fan; i < fan + 12; ++i) EXPECT_GE(line->LineMesh().positions[i].y, -1e-4f);
}

TEST_F(LineFixture, RepeatedPointsEditedInPlaceStillGiveFiniteCaps) {
    line->LinePoints() = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    line->LinePointsUpdated();
    EXPECT_EQ(Triangles(), 4u + 4 + 2);
    for (Vec2 p : line->LineMesh().positions) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    line->LinePoints() = {{3, 3}, {3, 3}};
    line->LinePointsUpdated();
    EXPECT_EQ(Triangles(), 0u);
}

TEST_F(LineFixture, ZeroRoundnessDrawsOnlyTheQuads) {
    line->lineRoundness = 0;
    line->SetPoints({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(Triangles(), 4u);
}

}  // namespace
}  // namespace Larkspur
