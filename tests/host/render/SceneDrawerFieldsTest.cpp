/*
 * Draws a small user interface scene once, then edits one thing at a time and asks the drawer
 * whether the picture changed. The fixture's constructor makes the first drawing, so a later
 * Update that returns false means the kept draw list still matches the scene, and true means it
 * was brought up to date. The first test runs a table of edits through that check, the next two
 * read colours and alpha back out of the list after a theme swap, and the last makes edits that
 * must not count. Display and Appearance are shared by the whole program, so the fixture's
 * destructor sets them again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/platform/Display.h"
#include "host/render/Appearance.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/MeshGraphic.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace {

using host::Color;
using host::Vec2;

// A mesh built from public vectors that a test can edit in place. Writing to them tells the drawer
// nothing, so each edit has to be followed by SetMeshChanged.
class Shard : public host::MeshGraphic {
public:
    // The first triangle leaves the fourth point unused; the mesh indices case switches to it,
    // which changes the picture without touching a vertex.
    std::vector<Vec2> positions{{0, 0}, {60, 0}, {0, 60}, {60, 60}};
    // PopulateMesh reads positions and colors with the same index, so there must be at least as
    // many colours as positions.
    std::vector<Color> colors{4, Color(0.2f, 0.6f, 0.9f, 1)};
    std::vector<uint32_t> indices{0, 1, 2};

    void PopulateMesh(host::Mesh& mesh) const override {
        for (size_t i = 0; i < positions.size(); ++i) mesh.AddVertex(positions[i], colors[i]);
        mesh.indices = indices;
    }
};

// One element of every kind inside a faded, clipping group, drawn once and then left alone.
struct Elements {
    // The display is set before anything is laid out or drawn. The closing Update fills the list,
    // so that the first Update a test calls compares against a finished drawing.
    Elements() {
        host::Display::Set(400, 400, 96);
        host::Node* root = scene.CreateNode("root");
        root->Transform().StretchToParent();
        host::Node* groupNode = root->CreateChild("group");
        groupNode->Transform().Place({0, 0}, {0, 0}, {10, 10}, {380, 380});
        group = groupNode->AddComponent<host::CanvasGroup>();
        group->alpha = 0.8f;
        mask = groupNode->AddComponent<host::RectMask>();

        panel = Add<host::Image>(groupNode, {10, 10}, {120, 60});
        panel->shape = host::ImageShape::RoundedRect;
        panel->cornerRadius = 12;
        // The outline has a width from the start, so that the case that edits only its colour has
        // an outline to recolour.
        panel->outlineWidth = 3;
        panel->outlineColor = Color(0.1f, 0.1f, 0.1f, 1);
        panel->fillAmount = 0.5f;
        // An image holds one shape at a time, so the ring's thickness and the icon's choice are
        // each edited on an image that already has that shape.
        ring = Add<host::Image>(groupNode, {150, 10}, {60, 60});
        ring->shape = host::ImageShape::Ring;
        icon = Add<host::Image>(groupNode, {230, 10}, {60, 60});
        icon->shape = host::ImageShape::Icon;
        icon->icon = host::Icon::Star;
        label = Add<host::Text>(groupNode, {10, 100}, {300, 80});
        label->text = "Level 12";
        shard = Add<Shard>(groupNode, {10, 200}, {100, 100});
        drawer.Update(scene, list);
    }
    // The theme and text scale cases change Appearance for the whole program; without the reset
    // here they would carry over into the next case's first drawing.
    ~Elements() {
        host::Display::Set(1080, 1920, 320);
        host::Appearance::Reset();
    }

    template <class T>
    T* Add(host::Node* parent, Vec2 at, Vec2 size) {
        host::Node* n = parent->CreateChild("element");
        n->Transform().Place({0, 0}, {0, 0}, at, size);
        return n->AddComponent<T>();
    }

    // Returns true when the drawer found something to redraw and false when the list could be
    // kept.
    bool Update() { return drawer.Update(scene, list); }

    // Members are destroyed in reverse order, so the drawer and the list go before the scene they
    // were filled from.
    host::Scene scene;
    host::CanvasGroup* group;
    host::RectMask* mask;
    host::Image *panel, *ring, *icon;
    host::Text* label;
    Shard* shard;
    host::SceneDrawer drawer;
    host::DrawList list;
};

struct FieldCase {
    const char* field;
    std::function<void(Elements&)> change;
};

// One row per field the drawer reads, of every kind of graphic: each must count as a change,
// or an edit to it would leave stale pixels on screen.
TEST(SceneDrawerFields, EveryDrawnFieldCountsAsAChange) {
    const FieldCase cases[] = {
        {"world transform", [](Elements& e) { e.panel->GetNode().Transform().anchoredPosition.x += 5; }},
        {"group alpha", [](Elements& e) { e.group->alpha = 0.5f; }},
        {"clip", [](Elements& e) { e.mask->SetEnabled(false); }},
        {"rectangle", [](Elements& e) { e.panel->GetNode().Transform().sizeDelta.x += 8; }},
        {"color", [](Elements& e) { e.panel->color = Color(1, 0, 0, 1); }},
        {"tint", [](Elements& e) { e.label->tint = Color(0.5f, 0.5f, 0.5f, 1); }},
        {"mesh colour", [](Elements& e) { e.shard->color = Color(0.3f, 1, 0.3f, 1); }},
        {"mesh tint", [](Elements& e) { e.shard->tint = Color(0.5f, 0.5f, 0.5f, 1); }},
        {"image shape", [](Elements& e) { e.panel->shape = host::ImageShape::Ellipse; }},
        {"corner radius", [](Elements& e) { e.panel->cornerRadius = 20; }},
        {"ring thickness", [](Elements& e) { e.ring->ringThickness = 9; }},
        {"icon", [](Elements& e) { e.icon->icon = host::Icon::Lock; }},
        {"fill amount", [](Elements& e) { e.panel->fillAmount = 0.75f; }},
        {"outline width", [](Elements& e) { e.panel->outlineWidth = 5; }},
        {"outline colour", [](Elements& e) { e.panel->outlineColor = Color(0.9f, 0.9f, 0.2f, 1); }},
        {"text", [](Elements& e) { e.label->text = "Level 13"; }},
        {"font size", [](Elements& e) { e.label->fontSize = 30; }},
        {"bold", [](Elements& e) { e.label->bold = true; }},
        {"alignment", [](Elements& e) { e.label->alignment = host::TextAnchor::UpperLeft; }},
        {"rich text", [](Elements& e) { e.label->richText = false; }},
        {"wrap", [](Elements& e) { e.label->wrap = false; }},
        {"line spacing", [](Elements& e) { e.label->lineSpacing = 1.4f; }},
        {"shrink to fit", [](Elements& e) { e.label->minFontSize = 12; }},
        // What a mesh is made from is its own: it says so when that changes.
        {"mesh positions",
         [](Elements& e) {
             // Moves a corner the triangle uses, from x 60 to 70, then marks the mesh, since the
             // drawer is not told of writes to the vector.
             e.shard->positions[1].x = 70;
             e.shard->SetMeshChanged();
         }},
        {"mesh colours",
         [](Elements& e) {
             e.shard->colors[2] = Color(1, 1, 0, 1);
             e.shard->SetMeshChanged();
         }},
        {"theme",
         [](Elements&) {
             // The swap lives in Appearance and not in an element, so this case ignores its
             // argument.
             host::Appearance::SetColorSwaps({{Color::White(), Color(0, 0, 0, 1)}});
         }},
        {"larger text", [](Elements&) { host::Appearance::SetTextScale(1.25f); }},
        {"mesh indices",
         [](Elements& e) {
             e.shard->indices = {0, 1, 3};
             e.shard->SetMeshChanged();
         }},
    };
    // Each case gets fresh elements, so no edit can hide or cause another's change. The Update
    // after the change must return true, and the one after that false, which shows that the new
    // state was kept; a drawer that redrew every time would fail.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        Elements e;
        ASSERT_FALSE(e.Update());  // a still scene
        c.change(e);
        EXPECT_TRUE(e.Update());
        EXPECT_FALSE(e.Update());
    }
}

// The theme swaps authored colours by their RGB and keeps their alpha; colours it does not name
// are drawn as authored.
TEST(SceneDrawerFields, TheThemeDrawsSwappedColoursWithTheirOwnAlpha) {
    Elements e;
    e.label->color = Color(1, 1, 1, 0.5f);
    host::Appearance::SetColorSwaps({{Color::White(), Color(0.1f, 0.2f, 0.3f, 1)}});
    ASSERT_TRUE(e.Update());
    // The label is the fixture's one text element, so its run is found at the front of the list.
    ASSERT_EQ(e.list.texts.size(), 1u);
    const Color run = e.list.texts[0].runs.at(0).color;
    EXPECT_FLOAT_EQ(run.r, 0.1f);
    EXPECT_FLOAT_EQ(run.b, 0.3f);
    // The swap's own alpha of 1 is not used: 0.5 from the label times 0.8 from the group gives
    // 0.4.
    EXPECT_FLOAT_EQ(run.a, 0.5f * 0.8f) << "the label's alpha times the group's";
    const Color other(0.2f, 0.6f, 0.9f, 0.7f);
    EXPECT_EQ(host::Appearance::Swap(other), other);
}

// A tint that shades one colour into a named one (a disabled button) is swapped as shown.
TEST(SceneDrawerFields, TheThemeSwapsAColourATintMakes) {
    Elements e;
    e.panel->color = Color(0.4f, 0.8f, 1, 1);
    // The tint multiplies the panel's colour channel by channel: 0.4, 0.8 and 1 halved are 0.2,
    // 0.4 and 0.5, the colour the swap below names. Neither the panel's colour nor the tint is
    // named by itself.
    e.panel->tint = Color(0.5f, 0.5f, 0.5f, 0.5f);
    host::Appearance::SetColorSwaps({{Color(0.2f, 0.4f, 0.5f, 1), Color(0.9f, 0.8f, 0.7f, 1)}});
    ASSERT_TRUE(e.Update());
    // Starts at zero, so if no vertex has the swapped colour the check against 0.4 fails.
    float alpha = 0;  // the panel's vertices' fullest alpha; its fringe fades to none
    for (const host::Vertex& v : e.list.vertices)
        if (std::abs(v.color.r - 0.9f) < 1e-4f && std::abs(v.color.g - 0.8f) < 1e-4f &&
            std::abs(v.color.b - 0.7f) < 1e-4f)
            alpha = std::max(alpha, v.color.a);
    EXPECT_NEAR(alpha, 0.5f * 0.8f, 1e-4f)
        << "drawn in the swapped colour, the tint's alpha times the group's";
}

// The counterpart of the field table: a field with no part in the picture, and text assigned again
// with equal contents, must leave the list as it is. This holds only if text is compared by its
// characters and not by where they are stored.
TEST(SceneDrawerFields, WhatIsNotDrawnIsNoChange) {
    Elements e;
    e.panel->raycastTarget = false;
    e.label->text = std::string("Level 12");  // the same words, a fresh string
    EXPECT_FALSE(e.Update());
}

}  // namespace
