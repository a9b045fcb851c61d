// Without a GPU the window is painted by our rasteriser, damage only: what it shows after a
// series of changes must be what a clean full repaint of the same scene makes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/platform/Display.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/sdl/SdlWindow.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace {

// One window lives through all the steps and repaints only what changed, while the reference draws
// the whole list each time. Damage missed in any step shows up as differing pixels.
TEST(SoftwareWindowTest, ShowsWhatAFullRepaintMakesAfterEachChange) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's own offscreen window: software only
    host::SdlFonts fonts;
    host::WindowSettings settings;
    settings.width = 120;
    settings.height = 90;
    auto window = host::SdlWindow::Open(settings, fonts);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->PaintsItself());
    // Read after the window opens, so the reference gets the size the display really has.
    const int w = host::Display::Width(), h = host::Display::Height();

    host::Scene scene;
    host::Node* root = scene.CreateNode("root");
    root->Transform().StretchToParent();
    // The pivot is the centre, so the node is placed by the rectangle's centre and not its corner.
    auto add = [&](host::Rect r, host::Color c) {
        host::Node* n = root->CreateChild("n");
        n->Transform().Place({0, 0}, {0.5f, 0.5f}, r.Center(), r.Size());
        auto* image = n->AddComponent<host::Image>();
        image->shape = host::ImageShape::RoundedRect;
        image->cornerRadius = 6;
        image->color = c;
        return n;
    };
    host::Node* moving = add({10, 10, 30, 20}, host::Color(1, 0, 0, 1));
    add({50, 40, 40, 30}, host::Color(0, 0.6f, 1, 0.8f));
    host::Text* label = root->CreateChild("label")->AddComponent<host::Text>();
    label->GetNode().Transform().Place({0, 0}, {0.5f, 0.5f}, {60, 75}, {110, 20});
    label->text = "0";
    label->fontSize = 14;

    host::OffscreenRenderer clean(w, h, fonts);
    for (int step = 0; step < 6; ++step) {
        scene.Tick(1 / 60.0f);
        ASSERT_TRUE(window->Present(scene)) << step;
        host::DrawList list;
        host::SceneDrawer drawer;
        drawer.SetEdgeStyle(host::EdgeStyle::Coverage);  // as the window paints: outlines by coverage
        drawer.Build(scene, list);
        clean.Draw(list);
        int differences = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                host::Color a = window->ShownPixelAt(x, y), b = clean.PixelAt(x, y);
                // Sums the red, green and blue differences and leaves alpha out. One 8-bit step is
                // about 0.004, so a total of two steps passes and three do not.
                differences += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.01f;
            }
        EXPECT_EQ(differences, 0) << "after step " << step;
        // Changes come after the comparison, so the first pass checks the untouched scene. The box
        // overlaps its old place at each move; after three it spans 37 to 67 by 25 to 45 and lies
        // under the translucent box, which must then be blended again.
        moving->Transform().anchoredPosition += host::Vec2{9, 5};
        label->text = std::to_string(step + 1);
    }
    scene.Tick(1 / 60.0f);
    scene.Tick(1 / 60.0f);
    // Shows the change made at the end of the last pass. Without it the next call would still have
    // something to draw.
    window->Present(scene);
    EXPECT_FALSE(window->Present(scene));  // nothing changed: nothing drawn
}

}  // namespace
