/*
 * Builds draw lists from small scenes on a 400 x 400 display and checks the commands, vertices,
 * clips and text runs that come out. Tests add nodes under the fixture's root or as further scene
 * roots, call Build, then look up an element's commands by its source graphic. A later Build
 * replaces the list's contents, so commands and vertices must be looked up again after it.
 * Positions are world pixels with y upward, and shapes carry a feather: visible vertices half a
 * pixel inside the true edge and clear ones half a pixel outside. One test also rasterizes the
 * lists in software to compare two ways of smoothing edges.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/platform/Display.h"
#include "host/render/SceneDrawer.h"
#include "host/render/ShapePainter.h"
#include "host/render/SoftwareRasterizer.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/MeshGraphic.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace {

using host::Color;
using host::Rect;
using host::Vec2;

struct DrawFixture : ::testing::Test {
    DrawFixture() {
        host::Display::Set(400, 400, 96);
        root = scene.CreateNode("root");
        root->Transform().StretchToParent();
    }
    // The display size is shared by the whole process, so later tests would otherwise lay out
    // against 400 x 400.
    ~DrawFixture() override { host::Display::Set(1080, 1920, 320); }

    // An image covering `rect` (pixels from the parent's bottom left).
    host::Image* MakeImage(host::Node* parent, Rect rect, Color color = Color::White()) {
        host::Node* n = parent->CreateChild("image");
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        auto* img = n->AddComponent<host::Image>();
        img->color = color;
        return img;
    }

    // A new drawer each time means that no state carries over from an earlier Build; only the list
    // is reused.
    const host::DrawList& Build() {
        host::SceneDrawer().Build(scene, list);
        return list;
    }

    // World bounds of the fully opaque-or-partly visible vertices an element produced.
    Rect SolidBounds(const host::Graphic* g) const {
        // Starts inside out so that the first visible vertex sets both corners. With no visible
        // vertex the result is a meaningless inverted rectangle, so call it only for an element
        // known to be drawn.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const host::DrawCommand* c : list.CommandsOf(g)) {
            for (uint32_t i = 0; i < c->vertexCount; ++i) {
                const host::Vertex& v = list.vertices[c->firstVertex + i];
                // Clear vertices are the outer rim of the feather. Leaving them out makes a 100
                // wide shape measure 99.
                if (v.color.a <= 0) continue;
                lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
                hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
            }
        }
        return Rect::MinMax(lo, hi);
    }

    // Goes by command and vertex order, so for an outlined shape the answer depends on which part
    // is emitted first. Returns the clear colour if the element drew nothing visible.
    Color FirstSolidColor(const host::Graphic* g) const {
        for (const host::DrawCommand* c : list.CommandsOf(g))
            for (uint32_t i = 0; i < c->vertexCount; ++i)
                if (list.vertices[c->firstVertex + i].color.a > 0)
                    return list.vertices[c->firstVertex + i].color;
        return Color::Clear();
    }

    host::Scene scene;
    host::Node* root;
    host::DrawList list;
};

TEST_F(DrawFixture, GroupAlphaMultipliesDownAndZeroSkipsTheSubtree) {
    host::Node* outer = root->CreateChild("outer");
    outer->Transform().StretchToParent();
    outer->AddComponent<host::CanvasGroup>()->alpha = 0.5f;
    host::Node* inner = outer->CreateChild("inner");
    inner->Transform().StretchToParent();
    auto* innerGroup = inner->AddComponent<host::CanvasGroup>();
    innerGroup->alpha = 0.5f;
    host::Image* img = MakeImage(inner, {10, 10, 50, 50}, Color(1, 0, 0, 0.8f));
    img->tint = Color(0.5f, 1, 1, 1);

    Build();
    Color c = FirstSolidColor(img);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    // The image's own alpha times both groups: 0.8 x 0.5 x 0.5 = 0.2. Tint multiplies in the same
    // way, taking red from 1 to 0.5.
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.25f);

    // The inner group now starts afresh, so the outer 0.5 drops out and 0.8 x 0.5 = 0.4 remains.
    innerGroup->ignoreParentGroups = true;
    Build();
    EXPECT_FLOAT_EQ(FirstSolidColor(img).a, 0.8f * 0.5f);

    innerGroup->alpha = 0;
    host::Image* hidden = MakeImage(inner, {0, 0, 10, 10});
    Build();
    // A zero group must give no commands at all, not commands with clear vertices.
    EXPECT_TRUE(list.CommandsOf(img).empty());
    EXPECT_TRUE(list.CommandsOf(hidden).empty());
}

TEST_F(DrawFixture, MasksClipTheirDescendantsToTheIntersection) {
    host::Node* outer = root->CreateChild("outer");
    outer->Transform().Place({0, 0}, {0, 0}, {100, 100}, {200, 200});
    outer->AddComponent<host::RectMask>();
    host::Node* inner = outer->CreateChild("inner");
    // Placed relative to the outer mask, so in the world it spans 250 to 450 while the outer one
    // spans 100 to 300. They overlap from 250 to 300, the 50 x 50 clip expected for the content.
    inner->Transform().Place({0, 0}, {0, 0}, {150, 150}, {200, 200});
    inner->AddComponent<host::RectMask>();
    host::Image* maskBg = inner->AddComponent<host::Image>();
    host::Image* content = MakeImage(inner, {0, 0, 400, 400});
    host::Image* outside = MakeImage(root, {0, 0, 10, 10});

    Build();
    // Uses at(0), which throws if the element drew nothing, so the test fails there and does not
    // read past the end.
    auto clipOf = [&](const host::Graphic* g) { return list.CommandsOf(g).at(0)->clip; };
    EXPECT_FALSE(clipOf(outside).has_value());
    // The mask's own image lies inside the outer mask only.
    EXPECT_EQ(clipOf(maskBg), Rect(100, 100, 200, 200));
    EXPECT_EQ(clipOf(content), Rect(250, 250, 50, 50));

    // A child scrolled entirely out of view is not drawn at all.
    inner->Transform().anchoredPosition = {300, 300};
    Build();
    // The inner mask now spans 400 to 600 and no longer meets the outer one, so the clip is empty.
    EXPECT_TRUE(list.CommandsOf(content).empty());
}

TEST_F(DrawFixture, DrawsCanvasesBySortingOrderThenTreeOrder) {
    // Created before the bottom canvas but given the higher order, so creation order alone would
    // give the wrong result.
    host::Node* top = scene.CreateNode("top");
    top->AddComponent<host::Canvas>()->sortingOrder = 5;
    host::Node* bottom = scene.CreateNode("bottom");
    bottom->AddComponent<host::Canvas>()->sortingOrder = -1;
    host::Image* a = MakeImage(top, {0, 0, 10, 10});
    host::Image* b = MakeImage(bottom, {0, 0, 10, 10});
    host::Image* c = MakeImage(root, {0, 0, 10, 10});
    host::Image* d = MakeImage(root, {0, 0, 10, 10});
    host::Image* inactive = MakeImage(root, {0, 0, 10, 10});
    inactive->GetNode().SetActive(false);
    host::Image* disabled = MakeImage(root, {0, 0, 10, 10});
    disabled->SetEnabled(false);

    Build();
    std::vector<const host::Graphic*> order;
    for (const auto& cmd : list.commands) order.push_back(cmd.source);
    // The root has no canvas and sorts between -1 and 5. Its two images keep their tree order, and
    // the inactive and disabled ones leave no command.
    EXPECT_EQ(order, (std::vector<const host::Graphic*>{b, c, d, a}));
}

TEST_F(DrawFixture, ScaleAndRotationTurnAboutThePivot) {
    host::Node* n = root->CreateChild("box");
    n->Transform().Place({0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 40});
    auto* img = n->AddComponent<host::Image>();
    Build();
    Rect plain = SolidBounds(img);
    EXPECT_NEAR(plain.x, 150.5f, 0.01f);  // solid vertices sit half a pixel inside the edge
    EXPECT_NEAR(plain.width, 99, 0.01f);

    n->Transform().localEulerAngles = {0, 0, 90};
    n->Transform().localScale = {2, 2, 1};
    Build();
    Rect turned = SolidBounds(img);
    EXPECT_NEAR(turned.Center().x, 200, 0.01f);
    EXPECT_NEAR(turned.Center().y, 200, 0.01f);
    // Scaled, the 100 x 40 box is 200 x 80, and the quarter turn makes it 80 wide and 200 tall.
    // Only one pixel is lost per axis because the feather is measured in output pixels; scaled
    // with the node it would take two.
    EXPECT_NEAR(turned.width, 79, 0.05f);
    EXPECT_NEAR(turned.height, 199, 0.05f);
}

TEST_F(DrawFixture, FillAmountCutsFromTheLeftAndOutlinesFollowTheShape) {
    host::Image* bar = MakeImage(root, {100, 100, 200, 20});
    bar->shape = host::ImageShape::RoundedRect;
    bar->cornerRadius = 10;
    bar->fillAmount = 0.25f;
    Build();
    Rect filled = SolidBounds(bar);
    EXPECT_NEAR(filled.xMin(), 100.5f, 0.1f);
    // A quarter of 200 is 50, so the fill ends at 150, and the cut has a soft edge like the outer
    // sides.
    EXPECT_NEAR(filled.xMax(), 149.5f, 0.1f);

    // With no fill left, the first visible vertex must belong to the outline.
    bar->fillAmount = 0;
    bar->outlineWidth = 4;
    bar->outlineColor = Color(0, 1, 0, 1);
    Build();
    EXPECT_EQ(FirstSolidColor(bar), Color(0, 1, 0, 1));
    Rect ring = SolidBounds(bar);
    // The outline spans the whole 200 wide bar, less the feather, although nothing is filled.
    EXPECT_NEAR(ring.width, 199, 0.1f);
}

TEST_F(DrawFixture, EveryShapeHasASoftEdgeOutsideItsSolidPart) {
    const host::ImageShape shapes[] = {host::ImageShape::Rect, host::ImageShape::RoundedRect,
                                       host::ImageShape::Ellipse, host::ImageShape::Ring};
    for (host::ImageShape shape : shapes) {
        host::Image* img = MakeImage(root, {100, 100, 100, 100});
        img->shape = shape;
        img->cornerRadius = 20;
        img->ringThickness = 10;
        Build();
        const auto* cmd = list.CommandsOf(img).at(0);
        float maxClear = 0, maxSolid = 0;
        for (uint32_t i = 0; i < cmd->vertexCount; ++i) {
            const host::Vertex& v = list.vertices[cmd->firstVertex + i];
            // The larger of the two axis distances from the centre, so the maxima below describe
            // the outermost reach. A ring's inner rim also has clear vertices, but they are nearer
            // and don't affect the result.
            float d = std::max(std::fabs(v.position.x - 150), std::fabs(v.position.y - 150));
            (v.color.a == 0 ? maxClear : maxSolid) = std::max(v.color.a == 0 ? maxClear : maxSolid, d);
        }
        // The half size is 50, so the visible part must stop at 49.5 and the clear rim at 50.5.
        EXPECT_NEAR(maxSolid, 49.5f, 0.05f) << static_cast<int>(shape);
        EXPECT_NEAR(maxClear, 50.5f, 0.05f) << static_cast<int>(shape);
        // Removes the shape at once, so the next one is built in an otherwise empty scene.
        scene.DestroyImmediate(&img->GetNode());
    }
}

// Bare shapes on a target that smooths outlines paint what feathered ones paint, within the
// anti-aliasing, from far fewer triangles. An outline over a fill must keep the outer edge smooth.
TEST_F(DrawFixture, CoverageEdgesPaintWhatFeatheredEdgesPaint) {
    struct Case {
        const char* name;
        host::ImageShape shape;
        float fillAmount, outlineWidth, outlineAlpha, rotation;
    };
    // The numbers are fill amount, outline width, outline alpha and rotation in degrees.
    const Case cases[] = {
        {"rect", host::ImageShape::Rect, 1, 0, 1, 0},
        {"rounded", host::ImageShape::RoundedRect, 1, 0, 1, 0},
        {"turned", host::ImageShape::RoundedRect, 1, 0, 1, 17},
        {"ellipse", host::ImageShape::Ellipse, 1, 0, 1, 0},
        {"ring", host::ImageShape::Ring, 1, 0, 1, 0},
        {"arc", host::ImageShape::Ring, 0.6f, 0, 1, 0},
        {"part filled", host::ImageShape::RoundedRect, 0.4f, 0, 1, 0},
        {"opaque outline", host::ImageShape::RoundedRect, 1, 5, 1, 0},
        {"see-through outline", host::ImageShape::Ellipse, 1, 5, 0.5f, 0},
        {"hairline outline", host::ImageShape::RoundedRect, 1, 0.6f, 1, 0},
    };
    // Builds the current scene with the given edge style, rasterizes the commands in list order,
    // and returns the pixels with the triangle count in the second argument. It overwrites the
    // fixture's list, so the count is taken before the next call.
    auto paint = [&](host::EdgeStyle edges, size_t& triangles) {
        host::SceneDrawer drawer;
        drawer.SetEdgeStyle(edges);
        drawer.Build(scene, list);
        triangles = list.indices.size() / 3;
        std::vector<uint32_t> pixels(400 * 400);
        host::SoftwareRasterizer raster(pixels.data(), 400, 400, 400);
        raster.Clear(Color(0.1f, 0.1f, 0.15f, 1));
        for (const host::DrawCommand& cmd : list.commands) raster.FillTriangles(list, cmd);
        return pixels;
    };
    for (const Case& c : cases) {
        // Fractional coordinates put the edges inside pixels, so partial coverage is actually
        // exercised.
        host::Image* img = MakeImage(root, {103.3f, 110.6f, 180.4f, 120.2f}, Color(0.9f, 0.6f, 0.2f, 1));
        img->shape = c.shape;
        img->cornerRadius = 24;
        img->ringThickness = 9;
        img->fillAmount = c.fillAmount;
        img->outlineWidth = c.outlineWidth;
        img->outlineColor = Color(0.2f, 0.8f, 1, c.outlineAlpha);
        img->GetNode().Transform().localEulerAngles = {0, 0, c.rotation};
        size_t feathered = 0, bare = 0;
        const std::vector<uint32_t> a = paint(host::EdgeStyle::Feathered, feathered);
        const std::vector<uint32_t> b = paint(host::EdgeStyle::Coverage, bare);
        int painted = 0, off = 0, worst = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int d = 0;
            // Compares the three low bytes of a pixel and leaves out the top one.
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                         static_cast<int>((b[i] >> shift) & 255)));
            // The first pixel is a corner of the picture, outside the shape, and so stands for the
            // background.
            painted += a[i] != a[0];
            // A pixel counts as off when a channel differs by more than 24 of 255. About one
            // painted pixel in 200 may do so, plus three: some 111 for the plain rectangle's
            // roughly 21,700.
            off += d > 24;
            worst = std::max(worst, d);
        }
        // Guards against two blank pictures agreeing with each other.
        EXPECT_GT(painted, 1000) << c.name;
        // Coverage differs from a feather only where two outline edges meet in a pixel.
        EXPECT_LT(off, painted / 200 + 3) << c.name << ", worst channel difference " << worst;
        // A band thinner than a pixel keeps its feather; everything else sheds its rims.
        if (c.outlineWidth > 0 && c.outlineWidth < 1)
            EXPECT_LT(bare, feathered) << c.name;
        else
            EXPECT_LT(bare * 2, feathered + 8) << c.name;
        scene.DestroyImmediate(&img->GetNode());
    }
}

// Two 10 x 10 quads side by side, sharing their middle edge either by index or only by position.
struct QuadMesh : host::MeshGraphic {
    bool separate = false;
    void PopulateMesh(host::Mesh& m) const override {
        for (float x0 : {0.f, 10.f}) {
            if (separate || x0 == 0) {
                m.AddVertex({x0, 0}, Color(1, 0, 0, 1));
                m.AddVertex({x0, 10}, Color(1, 0, 0, 1));
            }
            // Index of the quad's left edge, the last two vertices so far. In the second pass that
            // is 2 when the first quad's right edge is reused and 4 when the edge was added again.
            // The first pass always adds two vertices, so the subtraction can't go below zero.
            uint32_t base = static_cast<uint32_t>(m.positions.size()) - 2;
            m.AddVertex({x0 + 10, 0}, Color(1, 0, 0, 1));
            m.AddVertex({x0 + 10, 10}, Color(1, 0, 0, 1));
            // Both triangles wind the same way, counterclockwise with y up.
            m.AddTriangle(base, base + 2, base + 3);
            m.AddTriangle(base, base + 3, base + 1);
        }
    }
};

TEST_F(DrawFixture, MeshesGetARimWhereTheyEndNotWhereTheirPiecesMeet) {
    for (bool separate : {false, true}) {
        host::Node* n = root->CreateChild("mesh");
        n->Transform().Place({0, 0}, {0, 0}, {50, 50}, {20, 10});
        auto* mesh = n->AddComponent<QuadMesh>();
        mesh->separate = separate;
        mesh->color = Color(1, 1, 1, 0.5f);
        Build();
        const auto* cmd = list.CommandsOf(mesh).at(0);
        // Sharing the middle edge saves two vertices. The outline is the same either way: two
        // edges along the bottom, two along the top and one at either end, so the separate mesh
        // must have its doubled edge recognised by position.
        uint32_t meshVertices = separate ? 8 : 6;
        // One rim vertex per outline corner and two triangles per outline edge (six of each).
        EXPECT_EQ(cmd->vertexCount, meshVertices + 6) << separate;
        // Four mesh triangles and twelve rim triangles make 48 indices.
        EXPECT_EQ(cmd->indexCount, 4u * 3 + 6u * 6) << separate;
        EXPECT_FLOAT_EQ(list.vertices[cmd->firstVertex].color.a, 0.5f);
        // The mesh's own vertices stay exactly where they were put, unlike the built-in shapes,
        // whose visible vertices are drawn in by half a pixel.
        EXPECT_EQ(list.vertices[cmd->firstVertex].position, Vec2(50, 50));
        scene.DestroyImmediate(n);
    }
}

TEST_F(DrawFixture, TextRunsAreLaidOutInWorldPixelsAtTheOutputScale) {
    host::Node* n = root->CreateChild("label");
    n->Transform().Place({0, 0}, {0, 0}, {100, 100}, {100, 50});
    // The pivot is the bottom left, so the 100 x 50 box grows to 200 x 100 up and to the right,
    // with its top at y = 200. The font size of 10 becomes 20 output pixels.
    n->Transform().localScale = {2, 2, 1};
    auto* text = n->AddComponent<host::Text>();
    text->text = "Hi <color=#FF0000>there</color>";
    text->fontSize = 10;
    text->alignment = host::TextAnchor::UpperLeft;
    Build();
    ASSERT_EQ(list.texts.size(), 1u);
    const host::TextCommand& t = list.texts[0];
    EXPECT_FLOAT_EQ(t.pixelSize, 20);
    // The tag splits the string in two, and the second run carries the tag's colour and starts
    // further right.
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_EQ(t.runs[0].position, Vec2(100, 200));  // the box's top left, scaled about its pivot
    EXPECT_EQ(t.runs[1].text, "there");
    EXPECT_EQ(t.runs[1].color, Color::FromHex("#FF0000"));
    EXPECT_GT(t.runs[1].position.x, t.runs[0].position.x);
}

}  // namespace
