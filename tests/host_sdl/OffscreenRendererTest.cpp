/*
 * Draws small scenes into a 200 x 200 picture in memory and judges them by the pixels read back.
 * The fixture lays nodes under a root that fills the display, and its display size equals the
 * picture size, so a node's world position is also its pixel position, with y growing upward. Most
 * tests place shapes or text, draw once and then probe chosen pixels or count those close to a
 * colour. Others feed a hand-made draw list to the renderer, save the scene as a PNG, or use a
 * second renderer for the icon sheet. The display size is shared by the whole process, so the
 * fixture sets it on entry and puts the usual one back on exit.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/Display.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/render/TextMaskStore.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlRenderer.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"
#include "support/LogCapture.h"

namespace {

using host::Color;
using host::Rect;

const Color kBg = Color::FromHex("#0F1420");

// Alpha is not compared. The default tolerance of 0.02 is about 5 steps of an 8-bit channel,
// enough to absorb rounding in a blend.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

struct OffscreenFixture : ::testing::Test {
    static constexpr int kSize = 200;
    // The members are already built when this body runs, but the root is created after the display
    // is set, so it stretches over 200 x 200.
    OffscreenFixture() : target(kSize, kSize, fonts) {
        host::Display::Set(kSize, kSize, 96);
        root = scene.CreateNode("root");
        root->Transform().StretchToParent();
    }
    // Puts back a fixed size, not the one found on entry, so tests that run later in the same
    // process must expect 1080 x 1920.
    ~OffscreenFixture() override { host::Display::Set(1080, 1920, 320); }

    host::Image* MakeImage(host::Node* parent, Rect rect, Color color,
                           host::ImageShape shape = host::ImageShape::Rect) {
        host::Node* n = parent->CreateChild("image");
        // Anchor and pivot both sit at the bottom left, so the rectangle reads as pixels from the
        // parent's lower left corner.
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        auto* img = n->AddComponent<host::Image>();
        img->color = color;
        img->shape = shape;
        return img;
    }
    host::Text* MakeText(Rect rect, std::string text, float size) {
        host::Node* n = root->CreateChild("text");
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        auto* t = n->AddComponent<host::Text>();
        t->text = std::move(text);
        t->fontSize = size;
        return t;
    }
    void Draw() { target.DrawScene(scene, kBg); }
    // Pixels inside `r` whose colour is close to `c`.
    int CountNear(Rect r, Color c, float tolerance = 0.15f) const {
        int n = 0;
        // The far edges are excluded: a box at x 10 with width 180 covers columns 10 to 189.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                n += Near(target.PixelAt(x, y), c, tolerance);
        return n;
    }

    // Declared before the renderer because members are built in this order and the renderer's
    // constructor takes the fonts. Destruction runs backwards, so the fonts also outlive it.
    host::SdlFonts fonts;
    host::OffscreenRenderer target;
    host::Scene scene;
    host::Node* root;
};

TEST_F(OffscreenFixture, FillsShapesWithSoftEdgesInWorldPlaces) {
    ASSERT_TRUE(target.IsReady());
    MakeImage(root, {20, 20, 60, 40}, Color(1, 0, 0, 1));
    MakeImage(root, {100, 100, 80, 80}, Color(0, 1, 0, 1), host::ImageShape::Ellipse);
    auto* pill = MakeImage(root, {20, 150, 60, 20}, Color(0, 0, 1, 1), host::ImageShape::RoundedRect);
    pill->cornerRadius = 100;  // clamped to a pill
    Draw();

    EXPECT_TRUE(Near(target.PixelAt(50, 40), Color(1, 0, 0)));
    EXPECT_TRUE(Near(target.PixelAt(50, 61), kBg));  // just above the rectangle (y grows upward)
    EXPECT_TRUE(Near(target.PixelAt(140, 140), Color(0, 1, 0)));
    // The circle has its centre at (140, 140) and radius 40. This pixel's centre is 37.5 away on
    // both axes, about 53 in a straight line, so it lies well outside.
    EXPECT_TRUE(Near(target.PixelAt(102, 102), kBg));  // the circle's bounding corner is empty
    EXPECT_TRUE(Near(target.PixelAt(21, 151), kBg));   // so is the pill's
    EXPECT_TRUE(Near(target.PixelAt(50, 160), Color(0, 0, 1)));
    // Somewhere on the circle's rim a pixel is part covered: anti-aliased, not stair-stepped.
    int blended = 0;
    // Walks the upper left quarter of the rim, taking y from the circle's equation: x = 116 is 24
    // left of the centre, so y is 140 + 32 = 172. The max with zero keeps rounding from handing
    // sqrt a negative number.
    for (int x = 100; x < 140; ++x) {
        Color c = target.PixelAt(
            x, 140 + static_cast<int>(std::sqrt(std::max(0.0f, 1600.0f - (x - 140.0f) * (x - 140.0f)))));
        // Counts green that is clearly neither background nor full: the background's green is
        // about 0.08, so the band runs from about 0.18 to 0.9.
        blended += c.g > kBg.g + 0.1f && c.g < 0.9f;
    }
    EXPECT_GT(blended, 5);
}

// Neighbouring triangles cover every pixel exactly once: no gaps where the fan's slices meet,
// and no pixel blended twice inside a translucent shape.
TEST_F(OffscreenFixture, TrianglesThatShareEdgesCoverEachPixelOnce) {
    MakeImage(root, {10, 10, 180, 180}, Color(1, 1, 1, 0.5f), host::ImageShape::Ellipse);
    Draw();
    // One blend gives red of about 0.53 over the background's 0.06. A pixel blended twice would
    // reach about 0.76 and a gap would stay at 0.06, both far beyond the 0.01 tolerance used
    // below.
    Color half = Color::Lerp(kBg, Color::White(), 0.5f);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre, hence the added half. The radius is 90, and
            // stopping at 88 leaves the soft rim out of the count.
            float d = std::hypot(static_cast<float>(x) + 0.5f - 100, static_cast<float>(y) + 0.5f - 100);
            if (d < 88) wrong += !Near(target.PixelAt(x, y), half, 0.01f);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OffscreenFixture, MasksClipAndGroupsFade) {
    host::Node* view = root->CreateChild("view");
    view->Transform().Place({0, 0}, {0, 0}, {0, 0}, {100, 100});
    view->AddComponent<host::RectMask>();
    // Twice the mask's size on both axes, so (150, 50) is inside the image but outside the mask.
    MakeImage(view, {0, 0, 200, 200}, Color(1, 1, 1, 1));
    host::Node* faded = root->CreateChild("faded");
    faded->Transform().StretchToParent();
    faded->AddComponent<host::CanvasGroup>()->alpha = 0.5f;
    MakeImage(faded, {120, 120, 60, 60}, Color(1, 1, 1, 1));
    Draw();

    EXPECT_TRUE(Near(target.PixelAt(50, 50), Color(1, 1, 1)));
    EXPECT_TRUE(Near(target.PixelAt(150, 50), kBg));  // cut by the mask
    Color half = Color::Lerp(kBg, Color::White(), 0.5f);
    EXPECT_TRUE(Near(target.PixelAt(150, 150), half, 0.03f));
}

TEST_F(OffscreenFixture, DrawsTextInItsBoxAndColoursTaggedRuns) {
    // Without fonts there is nothing to measure, so the test is skipped and not failed.
    if (!fonts.IsLoaded()) GTEST_SKIP() << "no fonts in " << fonts.FontDir();
    // The tag splits the string into two runs. The first takes the text's own colour and the
    // second the tag's, which is why two textures are expected below.
    host::Text* t = MakeText({10, 60, 180, 80}, "Go <color=#FF3B30>Win</color>", 32);
    t->color = Color::White();
    t->bold = true;
    Draw();
    Rect box{10, 60, 180, 80};
    EXPECT_GT(CountNear(box, Color::White()), 50);
    EXPECT_GT(CountNear(box, Color::FromHex("#FF3B30")), 50);
    EXPECT_EQ(CountNear({0, 0, 200, 55}, Color::White()), 0);  // nothing spills below the box
    EXPECT_EQ(target.CachedTextCount(), 2u);
    Draw();  // the next frame reuses the textures
    EXPECT_EQ(target.CachedTextCount(), 2u);
}

// Frames that show many large runs keep no more coverage than the store's budget, and the runs
// drawn last are still drawn.
TEST_F(OffscreenFixture, KeptTextStaysWithinItsBudget) {
    if (!fonts.IsLoaded()) GTEST_SKIP() << "no fonts in " << fonts.FontDir();
    // Highest number of bytes still held after a frame, sampled once per frame.
    size_t most = 0;
    // Eight frames of six runs make 48 different strings, "Kept 0" to "Kept 47", so no run can be
    // served by an earlier one's coverage.
    for (int frame = 0; frame < 8; ++frame) {
        host::DrawList list;
        host::TextCommand text;
        text.pixelSize = 250;
        for (int i = 0; i < 6; ++i)
            text.runs.push_back({"Kept " + std::to_string(frame * 6 + i), Color::White(), {0, 190}, 0});
        list.AddText(text, std::nullopt, nullptr);
        target.Draw(list, kBg);
        most = std::max(most, target.CachedTextBytes());
        EXPECT_GT(CountNear({0, 0, 200, 200}, Color::White()), 500) << "frame " << frame;
    }
    // The lower bound shows that the load really fills the store. Without it, a store that kept
    // nothing would pass the budget check too.
    EXPECT_GT(most, host::TextMaskStore::kDefaultBudgetBytes / 2);
    EXPECT_LE(most, host::TextMaskStore::kDefaultBudgetBytes);
    // Fewer entries than the 48 strings drawn means that older ones were dropped.
    EXPECT_LT(target.CachedTextCount(), 48u);
}

TEST_F(OffscreenFixture, FontsMeasureWhatTheyDraw) {
    if (!fonts.IsLoaded()) GTEST_SKIP() << "no fonts in " << fonts.FontDir();
    float regular = fonts.Width("Tanglewire", 40, false);
    EXPECT_GT(fonts.Width("Tanglewire", 40, true), regular);
    EXPECT_NEAR(fonts.Width("Tanglewire", 80, false), 2 * regular, regular * 0.05f);
    EXPECT_GT(fonts.LineHeight(40, false), 40);
    // A left-aligned run of that width starts at the box's left edge.
    host::Text* t = MakeText({0, 80, 200, 60}, "Tanglewire", 20);
    t->alignment = host::TextAnchor::MiddleLeft;
    Draw();
    // Columns are visited from left to right, so the first hit fixes firstLit and the latest hit
    // keeps moving lastLit. Both stay -1 if nothing is lit, which the check for at least 0
    // catches.
    int firstLit = -1, lastLit = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 80; y < 140; ++y)
            if (target.PixelAt(x, y).r > 0.5f) {
                if (firstLit < 0) firstLit = x;
                lastLit = x;
            }
    EXPECT_GE(firstLit, 0);
    EXPECT_LE(firstLit, 3);
    EXPECT_NEAR(lastLit, fonts.Width("Tanglewire", 20, false), 3);
}

TEST_F(OffscreenFixture, WritesTheDisplayAsAPng) {
    MakeImage(root, {0, 0, 100, 200}, Color(1, 0, 0, 1));
    std::string path = std::string(TW_BINARY_DIR) + "/offscreen_test.png";
    // Removes the picture of an earlier run, so the load below can't succeed on a stale file.
    std::filesystem::remove(path);
    ASSERT_TRUE(host::OffscreenRenderer::Screenshot(scene, path, fonts));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha, whatever format the PNG
    // was loaded in, so the byte offsets below hold.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, kSize);
    EXPECT_EQ(rgba->h, kSize);
    auto* px = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_GT(px[0], 240);               // top left: red half
    EXPECT_LT(px[(kSize - 1) * 4], 40);  // top right: the black clear colour

    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(host::OffscreenRenderer::Screenshot(scene, "/nonexistent-folder/x.png", fonts));

    // A full disk: every write is checked, so the picture is reported as not written.
    const std::string full = std::string(TW_BINARY_DIR) + "/offscreen_full.png";
    std::filesystem::remove(full);
    // On Linux, /dev/full can be opened but fails writes with "no space left". The link gives it
    // an ordinary .png path, and the remove before it is needed because creating a link over an
    // existing name throws.
    std::filesystem::create_symlink("/dev/full", full);
    // Starts after the failed save above, so that one's messages are not in the list compared
    // below.
    testsupport::LogCapture log;
    EXPECT_FALSE(host::OffscreenRenderer::Screenshot(scene, full, fonts));
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              std::vector<std::string>{"[Screenshot] Could not write " + full + ": No space left on device"});
    std::filesystem::remove(full);
}

// Every icon paints a fair share of its own square and nothing outside it. The sheet is kept
// in the build folder to look at.
TEST_F(OffscreenFixture, EveryIconDrawsInsideItsSquare) {
    const host::Icon icons[] = {host::Icon::Star,      host::Icon::Lock,      host::Icon::Play,
                                host::Icon::Check,     host::Icon::BackArrow, host::Icon::Gear,
                                host::Icon::Lightbulb, host::Icon::Undo,      host::Icon::Reset,
                                host::Icon::Close,     host::Icon::Gift,      host::Icon::Film,
                                host::Icon::Chart,     host::Icon::Calendar};
    host::Display::Set(4 * 48, 4 * 48, 96);
    host::OffscreenRenderer sheet(4 * 48, 4 * 48, fonts);
    std::vector<Rect> cells;
    for (size_t i = 0; i < std::size(icons); ++i) {
        // Icon 5 lands in column 1, row 2, at (48, 96). The sheet holds 16 cells; from index 16
        // on, the unsigned row would wrap.
        const size_t col = i % 4, row = 3 - i / 4;  // four to a row, the first row on top
        Rect cell(static_cast<float>(col) * 48, static_cast<float>(row) * 48, 48, 48);
        cells.push_back(cell);
        host::Image* img =
            MakeImage(root, {cell.x + 4, cell.y + 4, 40, 40}, Color::White(), host::ImageShape::Icon);
        img->icon = icons[i];
    }
    sheet.DrawScene(scene, Color::Black());
    sheet.SavePng(std::string(TW_BINARY_DIR) + "/icons.png");
    for (size_t i = 0; i < cells.size(); ++i) {
        int inside = 0, border = 0;
        for (int y = static_cast<int>(cells[i].y); y < static_cast<int>(cells[i].yMax()); ++y)
            for (int x = static_cast<int>(cells[i].x); x < static_cast<int>(cells[i].xMax()); ++x) {
                bool lit = sheet.PixelAt(x, y).r > 0.3f;
                // The outer 3 pixels of the cell must stay dark. The icon starts 4 pixels in,
                // which leaves one pixel for its soft edge, and paint spilling over from a
                // neighbouring cell is counted here as well.
                bool edge = x < cells[i].x + 3 || x >= cells[i].xMax() - 3 || y < cells[i].y + 3 ||
                            y >= cells[i].yMax() - 3;
                (edge ? border : inside) += lit;
            }
        // At least an eighth of the 40 x 40 square, more than 200 pixels, has to be lit.
        EXPECT_GT(inside, 40 * 40 / 8) << "icon " << i;
        EXPECT_EQ(border, 0) << "icon " << i;
    }
}

}  // namespace
