// The drawer's own change tracking: the rectangles it reports, repainted alone, must leave the
// picture a clean full repaint makes, whatever changed; a frame where nothing changed reports
// nothing and leaves the list alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/platform/Display.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"
#include "host_sdl/RepaintFixture.h"

namespace {

using host::Color;
using host::Rect;
using host::Vec2;

const Color kBg = Color::FromHex("#101820");

struct TrackedFixture : RepaintFixture {
    // One frame: tick, then the tracked update; true when it reported a change.
    bool Frame() {
        scene.Tick(1 / 60.0f);
        return drawer.Update(scene, list);
    }
    // Pixels where the pieced-together picture differs from a clean repaint of the scene as it is.
    int Differences() {
        host::DrawList fresh;
        host::SceneDrawer().Build(scene, fresh);
        clean.Draw(fresh, kBg);
        return RepaintFixture::Differences();
    }

    host::SceneDrawer drawer;
    host::DrawList list;
};

TEST_F(TrackedFixture, RandomEditsRepaintedInTheReportedDamageMatchAFullRepaint) {
    std::mt19937 rng(11);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto color = [&] { return Color(uni(0, 1), uni(0, 1), uni(0, 1), uni(0.3f, 1)); };

    host::Node* view = Add(root, {20, 10, 90, 70});
    view->AddComponent<host::RectMask>();
    host::Node* faded = Add(root, {0, 0, kW, kH});
    auto* group = faded->AddComponent<host::CanvasGroup>();
    group->alpha = 0.6f;
    std::vector<host::Node*> nodes;
    auto addShape = [&](int i) {
        nodes.push_back(&AddRandomShape(i % 3 == 0 ? view : i % 3 == 1 ? faded : root, i, rng)->GetNode());
    };
    for (int i = 0; i < 14; ++i) addShape(i);
    host::Text* label = Add(root, {10, 60, 120, 30})->AddComponent<host::Text>();
    label->text = "Tangle <color=#FF3B30>7</color>";
    label->fontSize = 18;
    nodes.push_back(&label->GetNode());

    ASSERT_TRUE(Frame());
    incremental.Draw(list, drawer.Damage(), kBg);
    for (int step = 0; step < 90; ++step) {
        host::Node* n = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        auto& t = n->Transform();
        switch (step % 9) {
            case 0:
                t.anchoredPosition += Vec2{uni(-20, 20), uni(-20, 20)};
                break;
            case 1:
                t.sizeDelta = {uni(4, 60), uni(4, 60)};
                break;
            case 2:
                t.localEulerAngles.z = uni(0, 360);
                break;
            case 3:
                n->SetActive(!n->ActiveSelf());
                break;
            case 4:  // drawn under or over its siblings now
                if (step % 2 == 0)
                    n->SetSiblingIndex(0);
                else
                    n->SetAsLastSibling();
                break;
            case 5:
                group->alpha = uni(0, 1);
                break;
            case 6:
                view->Transform().anchoredPosition += Vec2{uni(-10, 10), uni(-10, 10)};
                break;
            case 7:
                if (n != &label->GetNode() && nodes.size() > 6) {
                    scene.Destroy(n);
                    std::erase(nodes, n);
                } else {
                    addShape(step);
                }
                break;
            default:
                if (auto* g = n->GetComponent<host::Graphic>()) g->color = color();
                if (n == &label->GetNode()) label->text = "Wire " + std::to_string(step);
        }
        Frame();
        incremental.Draw(list, drawer.Damage(), kBg);
        ASSERT_EQ(Differences(), 0) << "after step " << step << " (edit " << step % 9 << ")";
    }
}

TEST_F(TrackedFixture, AStillSceneReportsNothingAndOneSmallChangeASmallArea) {
    for (int i = 0; i < 8; ++i)
        Add(root, {i * 20.0f, 10, 16, 16})->AddComponent<host::Image>()->color = Color(1, 0, 0, 1);
    host::Image* dot = Add(root, {70, 70, 10, 10})->AddComponent<host::Image>();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(drawer.DamageArea(), double(kW) * kH);
    size_t commands = list.commands.size();
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(drawer.Damage().empty());
    EXPECT_EQ(list.commands.size(), commands);

    dot->color = Color(0, 1, 0, 1);
    ASSERT_TRUE(Frame());
    EXPECT_GT(drawer.DamageArea(), 100.0);  // the dot, with a pixel of margin round it
    EXPECT_LT(drawer.DamageArea(), 200.0);
    EXPECT_FALSE(Frame());

    // Nothing but the order changed: where the two overlap is repainted in the new order.
    host::Node* under = Add(root, {100, 60, 30, 30});
    under->AddComponent<host::Image>()->color = Color(0, 0, 1, 1);
    Add(root, {110, 70, 30, 30})->AddComponent<host::Image>()->color = Color(1, 1, 0, 1);
    ASSERT_TRUE(Frame());
    incremental.Draw(list, kBg);
    under->SetAsLastSibling();
    ASSERT_TRUE(Frame());
    incremental.Draw(list, drawer.Damage(), kBg);
    EXPECT_EQ(Differences(), 0);

    host::Display::Set(kW * 2, kH, 96);  // a new display size repaints everything
    ASSERT_TRUE(Frame());
    EXPECT_EQ(drawer.DamageArea(), 2.0 * kW * kH);
}

}  // namespace
