#include <gtest/gtest.h>

#include <functional>

#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/RectMask.h"
#include "host/ui/ScrollRect.h"

namespace {

struct UiFixture : ::testing::Test {
    UiFixture() {
        host::Display::Set(540, 960, 160);  // half the reference: canvas scale 0.5
        canvas = scene.CreateNode("canvas");
        canvas->AddComponent<host::Canvas>();
    }
    ~UiFixture() override { host::Display::Set(1080, 1920, 320); }

    // A button covering `rect` (reference pixels, from the canvas's bottom left).
    host::Button* MakeButton(host::Node* parent, const char* name, host::Rect rect, int* clicks) {
        host::Node* n = parent->CreateChild(name);
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        n->AddComponent<host::Image>();
        auto* b = n->AddComponent<host::Button>();
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }

    void Tap(host::Vec2 p) {
        router.Press(0, p);
        scene.Tick(1 / 60.0f);
        router.Release(0, p);
        scene.Tick(1 / 60.0f);
    }

    host::Scene scene;
    host::PointerRouter router{scene};
    host::Node* canvas;
};

// Counts drags; the first one on its node may add a component and route an event of its own.
struct DragCounter : host::Component, host::IDragHandler {
    int drags = 0;
    std::function<void()> onFirst;
    void OnDrag(host::PointerEventData&) override {
        if (drags++ == 0 && onFirst) onFirst();
    }
};
struct PressCounter : host::Component, host::IPointerDownHandler {
    int presses = 0;
    void OnPointerDown(host::PointerEventData&) override { ++presses; }
};

// A handler that adds a component and routes an event itself: the components after it on its
// node still hear this event, the new one only the next.
TEST_F(UiFixture, HandlersMayAddComponentsAndRouteEventsOfTheirOwn) {
    host::Node* dragged = canvas->CreateChild("dragged");
    dragged->Transform().Place({0, 0}, {0, 0}, {0, 0}, {200, 200});
    dragged->AddComponent<host::Image>();
    auto* first = dragged->AddComponent<DragCounter>();
    auto* second = dragged->AddComponent<DragCounter>();
    host::Node* other = canvas->CreateChild("other");
    other->Transform().Place({0, 0}, {0, 0}, {400, 0}, {200, 200});
    other->AddComponent<host::Image>();
    auto* pressed = other->AddComponent<PressCounter>();
    DragCounter* added = nullptr;
    first->onFirst = [&] {
        added = dragged->AddComponent<DragCounter>();
        router.Press(1, {250, 50});  // on `other`, at half scale
    };
    router.Press(0, {50, 50});
    router.Move(0, {60, 50});
    router.Move(0, {70, 50});
    EXPECT_EQ(pressed->presses, 1);
    EXPECT_EQ(first->drags, 2);
    EXPECT_EQ(second->drags, 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->drags, 1);
    router.CancelAll();
}

TEST_F(UiFixture, CanvasScalesReferenceLayoutToDisplay) {
    EXPECT_FLOAT_EQ(canvas->GetComponent<host::Canvas>()->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->Transform().Width(), 1080);
    EXPECT_FLOAT_EQ(canvas->Transform().Height(), 1920);
    host::Node* child = canvas->CreateChild("c");
    child->Transform().Place({0, 0}, {0, 0}, {100, 200}, {300, 400});
    host::Rect world = child->Transform().WorldRect();
    EXPECT_FLOAT_EQ(world.x, 50);
    EXPECT_FLOAT_EQ(world.y, 100);
    EXPECT_FLOAT_EQ(world.width, 150);
}

TEST_F(UiFixture, HitsGoFrontToBackThroughGroups) {
    int back = 0, front = 0, inert = 0;
    MakeButton(canvas, "back", {0, 0, 1080, 1920}, &back);
    // An overlay that lets pointer hits through.
    host::Node* overlay = canvas->CreateChild("overlay");
    overlay->Transform().StretchToParent();
    overlay->AddComponent<host::Image>();
    auto* overlayGroup = overlay->AddComponent<host::CanvasGroup>();
    overlayGroup->blocksRaycasts = false;
    // A panel whose buttons are switched off but still block.
    host::Node* panel = canvas->CreateChild("panel");
    panel->Transform().StretchToParent();
    auto* panelGroup = panel->AddComponent<host::CanvasGroup>();
    panelGroup->interactable = false;
    MakeButton(panel, "inert", {0, 0, 540, 960}, &inert);
    MakeButton(canvas, "front", {540, 960, 540, 960}, &front);

    struct Case {
        host::Vec2 screen;  // display pixels
        int back, front, inert;
    };
    for (Case c : {Case{{400, 700}, 0, 1, 0}, Case{{100, 100}, 0, 0, 0}, Case{{400, 100}, 1, 0, 0}}) {
        back = front = inert = 0;
        Tap(c.screen);
        EXPECT_EQ(back, c.back) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(front, c.front) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(inert, c.inert) << c.screen.x << "," << c.screen.y;
    }
    panelGroup->interactable = true;
    Tap({100, 100});
    EXPECT_EQ(inert, 1);
    overlay->SetAsLastSibling();
    overlayGroup->blocksRaycasts = true;  // now the overlay on top swallows the press
    Tap({100, 100});
    EXPECT_EQ(inert, 1);
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOnSameButton) {
    int a = 0, b = 0;
    MakeButton(canvas, "a", {0, 0, 540, 1920}, &a);
    MakeButton(canvas, "b", {540, 0, 540, 1920}, &b);
    router.Press(3, {100, 100});
    router.Release(3, {400, 100});  // released over the other button
    EXPECT_EQ(a + b, 0);
    router.Press(-1, {100, 100});
    router.Release(-1, {105, 102});
    EXPECT_EQ(a, 1);
}

TEST_F(UiFixture, DraggingAScrollViewScrollsWithoutClickingRows) {
    host::Node* view = canvas->CreateChild("scroll");
    view->Transform().Place({0, 0}, {0, 0}, {0, 0}, {1080, 1000});
    view->AddComponent<host::Image>();
    view->AddComponent<host::RectMask>();
    auto* scroll = view->AddComponent<host::ScrollRect>();
    host::Node* content = view->CreateChild("content");
    content->Transform().anchorMin = {0, 1};
    content->Transform().anchorMax = {1, 1};
    content->Transform().pivot = {0.5f, 1};
    content->Transform().sizeDelta = {0, 0};
    auto* layout = content->AddComponent<host::VerticalLayoutGroup>();
    layout->spacing = 10;
    content->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &content->Transform();
    int clicks = 0;
    for (int i = 0; i < 30; ++i) MakeButton(content, "row", {0, 0, 1080, 190}, &clicks);
    host::LayoutRebuilder::ForceRebuildLayoutImmediate(content->Transform());
    EXPECT_FLOAT_EQ(content->Transform().Height(), 30 * 190 + 29 * 10);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);

    int changes = 0;
    scroll->onValueChanged.Add([&](host::Vec2) { ++changes; });
    // Drag the content up by 200 display pixels (400 reference units) in small steps.
    router.Press(0, {270, 300});
    for (int y = 300; y <= 500; y += 20) {
        router.Move(0, {270, static_cast<float>(y)});
        scene.Tick(1 / 60.0f);
    }
    router.Release(0, {270, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(changes, 0);
    // The drag starts where the pointer passed the threshold (20 px in), so 180 px = 360 units.
    EXPECT_NEAR(content->Transform().anchoredPosition.y, 360, 1);
    // Inertia carries it further, then it settles.
    for (int i = 0; i < 240; ++i) scene.Tick(1 / 60.0f);
    EXPECT_GT(content->Transform().anchoredPosition.y, 380);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0);
    // A tap on a row still clicks it.
    Tap({270, 300});
    EXPECT_EQ(clicks, 1);
}

// Raycast walks front to back and stops at the first hit; it must find what a search over every
// drawn element, back to front, finds: through nesting, masks (which clip what is below them, not
// their own node), groups that block or let through (and one that ignores its parents), inactive
// nodes, switched-off graphics and two graphics on one node.
TEST_F(UiFixture, TheFrontmostHitMatchesASearchOverEveryElement) {
    auto box = [](host::Node* parent, const char* name, host::Rect rect) {
        host::Node* n = parent->CreateChild(name);
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        n->AddComponent<host::Image>();
        return n;
    };
    host::Node* panel = box(canvas, "panel", {0, 0, 800, 1200});
    box(panel, "over_panel", {100, 100, 300, 300});
    host::Node* view = box(canvas, "view", {200, 200, 500, 500});
    view->AddComponent<host::RectMask>();
    box(view, "sticks_out", {-200, -200, 900, 300});
    host::Node* through = box(canvas, "through", {0, 600, 1080, 600});
    through->AddComponent<host::CanvasGroup>()->blocksRaycasts = false;
    host::Node* own = box(through, "own", {100, 100, 300, 300});
    auto* ownGroup = own->AddComponent<host::CanvasGroup>();
    ownGroup->ignoreParentGroups = true;
    box(through, "let_through", {500, 100, 300, 300});
    box(canvas, "off", {0, 0, 1080, 1920})->SetActive(false);
    host::Node* two = box(canvas, "two", {600, 1400, 300, 300});
    two->AddComponent<host::Image>()->raycastTarget = false;
    box(canvas, "dark", {900, 0, 180, 1920})->GetComponent<host::Image>()->SetEnabled(false);

    auto searched = [&](host::Vec2 screen) -> host::Graphic* {
        auto all = router.GraphicsInDrawOrder();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            host::Graphic* g = *it;
            host::Node& n = g->GetNode();
            host::Vec2 local;
            if (!g->raycastTarget || !host::CanvasGroup::AllowsRaycasts(n) ||
                !n.Transform().ScreenPointToLocalPoint(screen, local) || !g->HitTest(local))
                continue;
            bool clipped = false;
            for (host::Node* up = n.Parent(); up != nullptr; up = up->Parent())
                if (up->GetComponent<host::RectMask>() != nullptr &&
                    !up->Transform().WorldRect().Contains(screen))
                    clipped = true;
            if (!clipped) return g;
        }
        return nullptr;
    };
    int hits = 0;
    for (float x = 10; x < 540; x += 20)
        for (float y = 10; y < 960; y += 20) {
            host::Graphic* expected = searched({x, y});
            EXPECT_EQ(router.Raycast({x, y}), expected) << x << "," << y;
            hits += expected != nullptr ? 1 : 0;
        }
    EXPECT_GT(hits, 100);
}

TEST_F(UiFixture, MaskClipsHitsOutsideViewport) {
    host::Node* view = canvas->CreateChild("view");
    view->Transform().Place({0, 0}, {0, 0}, {0, 0}, {1080, 400});
    view->AddComponent<host::RectMask>();
    int clicks = 0;
    MakeButton(view, "tall", {0, 0, 1080, 1600}, &clicks);
    Tap({270, 600});  // above the viewport (400 ref = 200 px)
    EXPECT_EQ(clicks, 0);
    Tap({270, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TheWheelScrollsTheViewUnderThePointerWithinItsBounds) {
    // A 1000-unit view over 3000 units of content; a notch is scrollSensitivity content units.
    host::Node* view = canvas->CreateChild("scroll");
    view->Transform().Place({0, 0}, {0, 0}, {0, 0}, {1080, 1000});
    view->AddComponent<host::Image>();
    view->AddComponent<host::RectMask>();
    auto* scroll = view->AddComponent<host::ScrollRect>();
    host::Node* content = view->CreateChild("content");
    content->Transform().Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 3000});
    content->AddComponent<host::Image>();
    scroll->content = &content->Transform();
    auto y = [&] { return content->Transform().anchoredPosition.y; };

    router.Scroll({270, 250}, {0, 2});  // later content: the content moves up
    EXPECT_FLOAT_EQ(y(), 2 * scroll->scrollSensitivity);
    router.Scroll({270, 250}, {0, -5});  // back past the top: stops there
    EXPECT_FLOAT_EQ(y(), 0);
    router.Scroll({270, 250}, {0, 100});  // past the end: stops at the last view
    EXPECT_FLOAT_EQ(y(), 2000);
    router.Scroll({270, 800}, {0, -1});  // above the view (1000 units = 500 px): not its wheel
    EXPECT_FLOAT_EQ(y(), 2000);
    scene.Tick(1 / 60.0f);
    EXPECT_FLOAT_EQ(y(), 2000) << "a wheel step leaves nothing to spring back from";

    // A view that scrolls sideways only takes the wheel's turns sideways: later is to the right.
    scroll->vertical = false;
    scroll->horizontal = true;
    content->Transform().sizeDelta = {3240, 1000};
    router.Scroll({270, 250}, {0, 1});
    EXPECT_FLOAT_EQ(content->Transform().anchoredPosition.x, -scroll->scrollSensitivity);
}

TEST_F(UiFixture, ADisabledButtonDimsItsContentAndTakesNoClick) {
    int clicks = 0;
    host::Button* button = MakeButton(canvas, "b", {0, 0, 540, 540}, &clicks);
    host::Node* glyph = button->GetNode().CreateChild("glyph");
    auto* icon = glyph->AddComponent<host::Image>();
    icon->raycastTarget = false;
    button->contentGraphics.emplace_back(icon);
    button->interactable = false;
    scene.Tick(1 / 60.0f);
    EXPECT_EQ(icon->tint, button->disabledContentColor);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    scene.Tick(1 / 60.0f);
    EXPECT_EQ(icon->tint, (host::Color{1, 1, 1, 1}));
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
