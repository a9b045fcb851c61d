// Repainting only the damaged rectangles must leave exactly the picture a full repaint makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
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

const Color kBg = Color::FromHex("#0F1420");

struct DamageFixture : RepaintFixture {
    // Hides the base version to record the node as well. AddRandomShape calls the base one, so its
    // shapes must be pushed onto `nodes` by the caller.
    host::Node* Add(host::Node* parent, Rect r) {
        host::Node* n = RepaintFixture::Add(parent, r);
        nodes.push_back(n);
        return n;
    }
    // Ticks before building so the list reflects the latest edits. A new drawer each time means no
    // earlier frame's state shapes the list.
    void Build(host::DrawList& list) {
        scene.Tick(1 / 60.0f);
        list.Clear();
        host::SceneDrawer().Build(scene, list);
    }
    // World box around everything the node may paint, with room for soft edges and glyph overhang.
    static Rect Bounds(const host::Node* n) {
        // A hidden node paints nothing, so its box is empty. When a step hides or shows a node,
        // the box from the other side of the edit covers the pixels that change.
        if (!n->ActiveInHierarchy()) return {};
        Vec2 c[4];
        n->Transform().GetWorldCorners(c);
        Vec2 lo = c[0], hi = c[0];
        for (Vec2 p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::MinMax(lo - Vec2{4, 4}, hi + Vec2{4, 4});
    }
    std::vector<host::Node*> nodes;
};

TEST_F(DamageFixture, RandomEditsRepaintedInTheirRectanglesMatchAFullRepaint) {
    // The fixed seed repeats the same run of edits, so a failing step number can be reproduced.
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto color = [&] { return Color(uni(0, 1), uni(0, 1), uni(0, 1), uni(0.3f, 1)); };

    host::Node* view = Add(root, {20, 10, 90, 70});
    view->AddComponent<host::RectMask>();
    host::Node* faded = Add(root, {0, 0, kW, kH});
    faded->AddComponent<host::CanvasGroup>()->alpha = 0.6f;
    // Parents rotate by three and shape kinds by five, so clipped, faded and plain nodes each get
    // a mix of shapes.
    for (int i = 0; i < 14; ++i)
        nodes.push_back(&AddRandomShape(i % 3 == 0 ? view : i % 3 == 1 ? faded : root, i, rng)->GetNode());
    host::Text* label = Add(root, {10, 60, 120, 30})->AddComponent<host::Text>();
    label->text = "Tangle <color=#FF3B30>7</color>";
    label->fontSize = 18;

    host::DrawList list;
    Build(list);
    incremental.Draw(list, kBg);
    for (int step = 0; step < 60; ++step) {
        // Starts at 2 because the first two entries are `view` and `faded`. Moving or hiding those
        // would change their children's pixels too, which the box of the edited node alone does
        // not cover.
        host::Node* n = nodes[std::uniform_int_distribution<size_t>(2, nodes.size() - 1)(rng)];
        // Taken before the edit: the old place has to be repainted as well, or the node would
        // leave a ghost behind when it moves, shrinks or hides.
        std::vector<Rect> damage{Bounds(n)};
        auto& t = n->Transform();
        switch (step % 5) {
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
            default:
                // A text node can take both edits in one step, a new colour and new words; an
                // image only changes colour.
                if (auto* g = n->GetComponent<host::Graphic>()) g->color = color();
                if (n == &label->GetNode()) label->text = "Wire " + std::to_string(step);
        }
        Build(list);
        damage.push_back(Bounds(n));
        // This target keeps its pixels from step to step and repaints just the two boxes, while
        // `clean` is redrawn whole from the same list.
        incremental.Draw(list, damage, kBg);
        clean.Draw(list, kBg);
        // Stops at the first mismatch, since a stale pixel would stay in the incremental picture
        // and blur which edit caused it.
        ASSERT_EQ(Differences(), 0) << "after step " << step;
    }
}

TEST_F(DamageFixture, DrawsOnlyInsideTheDamageAndNothingWithoutAny) {
    Add(root, {0, 0, kW, kH})->AddComponent<host::Image>()->color = Color(1, 0, 0, 1);
    host::DrawList list;
    Build(list);
    incremental.Draw(list, kBg);
    // With the list emptied, whatever is repainted turns to the background, so lost red marks
    // exactly the repainted pixels.
    list.Clear();
    incremental.Draw(list, {}, kBg);  // no damage: the red stays
    EXPECT_EQ(incremental.PixelAt(5, 5), incremental.PixelAt(100, 100));
    EXPECT_GT(incremental.PixelAt(5, 5).r, 0.9f);
    // A fractional rectangle repaints every pixel it touches and none beyond.
    incremental.Draw(list, {Rect(10.5f, 20.25f, 10, 5)}, kBg);
    // The rectangle runs from 10.5 to 20.5 across and 20.25 to 25.25 up, so it touches columns 10
    // to 20 and rows 20 to 25. The false cases lie one pixel outside each side.
    for (auto [x, y, cleared] : {std::tuple{10, 20, true},
                                 {20, 25, true},
                                 {9, 22, false},
                                 {21, 22, false},
                                 {15, 19, false},
                                 {15, 26, false},
                                 {15, 22, true}})
        EXPECT_EQ(incremental.PixelAt(x, y).r < 0.5f, cleared) << x << "," << y;
}

}  // namespace
