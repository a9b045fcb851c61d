/*
 * Places nodes with known rectangles and compares the world boxes and local points their
 * transforms give with values worked out by hand. The first test derives a child's rectangle from
 * its parent and anchors, the second from its own scale and rotation.
 */
#include <gtest/gtest.h>

#include "host/scene/Scene.h"

namespace {

TEST(RectTransformTest, AnchorsPivotAndOffsets) {
    host::Scene scene;
    host::Node* parent = scene.CreateNode("parent");
    parent->Transform().Place({0, 0}, {0.5f, 0.5f}, {500, 500}, {400, 200});
    host::Node* child = parent->CreateChild("child");
    auto& rt = child->Transform();
    // Stretch horizontally with 10 units of inset on each side, 50 high at the top.
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    // The parent spans x 300 to 700 and y 400 to 600, with both child anchors on its top edge. The
    // offsets therefore give x 310 to 690 and y 550 to 600.
    rt.SetOffsetMin({10, -50});
    rt.SetOffsetMax({-10, 0});
    EXPECT_FLOAT_EQ(rt.Width(), 380);
    EXPECT_FLOAT_EQ(rt.Height(), 50);
    host::Rect world = rt.WorldRect();
    EXPECT_FLOAT_EQ(world.x, 310);
    EXPECT_FLOAT_EQ(world.yMax(), 600);
    EXPECT_FLOAT_EQ(world.y, 550);

    // Local coordinates count from the pivot, at (500, 600) in the world, so (500, 575) becomes
    // (0, -25).
    host::Vec2 local;
    ASSERT_TRUE(rt.ScreenPointToLocalPoint({500, 575}, local));
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, -25, 1e-4);
}

TEST(RectTransformTest, ScaleAndRotationAboutPivot) {
    host::Scene scene;
    host::Node* n = scene.CreateNode("n");
    auto& rt = n->Transform();
    rt.Place({0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 20});
    rt.localScale = {2, 2, 1};
    rt.localEulerAngles.z = 90;
    host::Vec2 c[4];
    rt.GetWorldCorners(c);
    // The 40 x 20 box, doubled and turned a quarter, spans 40 wide and 80 high round (100, 100).
    host::Rect w = rt.WorldRect();
    EXPECT_NEAR(w.width, 40, 1e-3);
    EXPECT_NEAR(w.height, 80, 1e-3);
    EXPECT_NEAR(w.Center().x, 100, 1e-3);
    EXPECT_NEAR(w.Center().y, 100, 1e-3);
}

}  // namespace
