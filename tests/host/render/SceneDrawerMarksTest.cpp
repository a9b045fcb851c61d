/*
 * Checks how edits anywhere in a node tree reach a drawer that keeps pieces of its last picture
 * and avoids walking nodes that draw nothing. The fixture draws once in its constructor; each test
 * then edits the tree, calls Update and looks at its result or at the drawer's counts of cached,
 * keyed and walked items. The last test swaps the full-walk check's handler for one that collects
 * differences, to show that an unmarked mesh change is reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/platform/Display.h"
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

// A triangle whose size comes from reach. The drawer learns of a new reach only through
// SetMeshChanged, which the last test leaves out on purpose.
class Wedge : public host::MeshGraphic {
public:
    float reach = 40;
    void PopulateMesh(host::Mesh& mesh) const override {
        mesh.AddVertex({0, 0}, Color::White());
        mesh.AddVertex({reach, 0}, Color::White());
        mesh.AddVertex({0, reach}, Color::White());
        mesh.AddTriangle(0, 1, 2);
    }
};

// A panel of rows under a group and a mask, beside many nodes that draw nothing (as a board's
// hidden layers), with every test program's full-walk check watching each Update.
struct Rows {
    // Each row's children are made in a fixed order: the hidden image first, then 50 empty nodes,
    // and last the label or wedge where there is one. Child(5) of a row is therefore an empty
    // node, which one of the edits relies on.
    Rows() {
        host::Display::Set(400, 400, 96);
        root = scene.CreateNode("root");
        root->Transform().StretchToParent();
        panel = root->CreateChild("panel");
        panel->Transform().Place({0, 0}, {0, 0}, {10, 10}, {300, 300});
        group = panel->AddComponent<host::CanvasGroup>();
        mask = panel->AddComponent<host::RectMask>();
        for (int i = 0; i < 4; ++i) {
            host::Node* row = panel->CreateChild("row");
            row->Transform().Place({0, 0}, {0, 0}, {0, 60.0f * i}, {200, 50});
            images.push_back(row->AddComponent<host::Image>());
            hidden.push_back(row->CreateChild("hidden")->AddComponent<host::Image>());
            hidden.back()->SetEnabled(false);
            for (int j = 0; j < 50; ++j) row->CreateChild("empty");
        }
        label = images[0]->GetNode().CreateChild("label")->AddComponent<host::Text>();
        label->text = "Row";
        wedge = images[1]->GetNode().CreateChild("wedge")->AddComponent<Wedge>();
        drawer.Update(scene, list);
    }
    // The display size is shared by the whole program, and one edit changes it again, so it is set
    // on the way out.
    ~Rows() { host::Display::Set(1080, 1920, 320); }
    bool Update() { return drawer.Update(scene, list); }

    host::Scene scene;
    host::Node *root, *panel;
    host::CanvasGroup* group;
    host::RectMask* mask;
    std::vector<host::Image*> images, hidden;
    host::Text* label;
    Wedge* wedge;
    host::SceneDrawer drawer;
    host::DrawList list;
};

struct Edit {
    const char* what;
    std::function<void(Rows&)> apply;
};

// Each edit reaches the picture through a mark or a field check; the check in every test
// program fails the test if a kept piece is stale.
TEST(SceneDrawerMarks, EveryKindOfEditReachesThePicture) {
    const Edit edits[] = {
        {"a parent's layout field", [](Rows& r) { r.panel->Transform().anchoredPosition.x += 7; }},
        {"a hidden layer shown", [](Rows& r) { r.hidden[2]->SetEnabled(true); }},
        {"a graphic hidden", [](Rows& r) { r.images[3]->SetEnabled(false); }},
        {"a row deactivated", [](Rows& r) { r.images[1]->GetNode().SetActive(false); }},
        {"rows reordered", [](Rows& r) { r.images[0]->GetNode().SetAsLastSibling(); }},
        {"a row moved under another",
         [](Rows& r) { r.images[2]->GetNode().SetParent(&r.images[3]->GetNode()); }},
        {"a row destroyed",
         [](Rows& r) {
             // Flushed at once so that the row is gone before the next Update. The fixture's
             // pointers to this row's image and to the wedge under it must not be used afterwards.
             r.scene.Destroy(&r.images[1]->GetNode());
             r.scene.FlushDestroyed();
         }},
        {"a graphic added to an empty node",
         [](Rows& r) { r.images[0]->GetNode().Child(5)->AddComponent<host::Image>(); }},
        {"a faded group", [](Rows& r) { r.group->alpha = 0; }},
        {"a mask switched off", [](Rows& r) { r.mask->SetEnabled(false); }},
        {"a clip shrunk to nothing",
         [](Rows& r) {
             // The mask sits on this panel, so an empty panel clips away all the rows although
             // they are still active.
             r.panel->Transform().sizeDelta = {0, 0};
         }},
        {"a text's words", [](Rows& r) { r.label->text = "Row one"; }},
        {"a mesh remade",
         [](Rows& r) {
             r.wedge->reach = 25;
             r.wedge->SetMeshChanged();
         }},
        {"a display resized", [](Rows&) { host::Display::Set(420, 400, 96); }},
    };
    // Fresh rows for each edit, since some of them remove or move nodes that others need. The
    // second Update must find nothing, so one edit causes one redraw.
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        Rows r;
        ASSERT_FALSE(r.Update());
        e.apply(r);
        EXPECT_TRUE(r.Update());
        EXPECT_FALSE(r.Update());
    }
}

// Hides the rows twice, first by the group's alpha and then by an empty clip, and brings them back
// each time. The final count shows that all six drawing elements are held again after both.
TEST(SceneDrawerMarks, AnEditUndoneLaterComesBackWhole) {
    Rows r;
    r.group->alpha = 0;
    r.Update();
    r.images[2]->color = Color(1, 0, 0, 1);  // written while nothing below the group is walked
    r.group->alpha = 1;
    EXPECT_TRUE(r.Update());
    r.panel->Transform().sizeDelta = {0, 0};
    r.Update();
    r.panel->Transform().sizeDelta = {300, 300};
    EXPECT_TRUE(r.Update());
    EXPECT_EQ(r.drawer.CachedCount(), 6u);  // four rows, the label and the wedge
}

TEST(SceneDrawerMarks, AStillFrameWalksOnlyWhatDraws) {
    Rows r;
    r.Update();
    EXPECT_EQ(r.drawer.KeyedCount(), 0u);  // nothing keyed again
    // root, panel, four rows and the label and wedge: not the 200 empty nodes or hidden layers.
    EXPECT_EQ(r.drawer.WalkedCount(), 8u);
    // A plain field write with no mark: the drawer has to notice it by comparing fields, and keys
    // again just the one image that changed.
    r.images[0]->color = Color(0, 1, 0, 1);
    r.Update();
    EXPECT_EQ(r.drawer.KeyedCount(), 1u);
}

TEST(SceneDrawerMarks, TheFullWalkCheckCatchesAMissedMark) {
    Rows r;
    std::vector<std::string> found;
    // The handler belongs to the class and not to one drawer, and this one refers to the local
    // vector found. It is installed after the fixture's first drawing, so it sees only the Update
    // below.
    host::SceneDrawer::SetFullWalkCheck([&](const std::string& difference) { found.push_back(difference); });
    r.wedge->reach = 25;  // the mesh changes without saying so
    r.Update();
    // Put back before the assertions, because a failing ASSERT returns at once and would leave a
    // handler pointing at a vector that no longer exists. From here on a difference fails the
    // running test again.
    host::SceneDrawer::SetFullWalkCheck([](const std::string& difference) { ADD_FAILURE() << difference; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("differs from a full walk"), std::string::npos) << found[0];
}

}  // namespace
