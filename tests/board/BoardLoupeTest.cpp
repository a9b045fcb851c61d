// The loupe over small cells: when it shows, where it goes, that it shows what the board shows
// under the finger, and its pop under the motion switch.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardFixture.h"
#include "board/BoardLoupe.h"
#include "board/GridCell.h"
#include "framework/animation/Motion.h"
#include "host/platform/Display.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Node.h"
#include "host/ui/RectTransform.h"

namespace boardtest {
namespace {

using Larkspur::Tanglewire::BoardLoupe;

// A square board: line 0 runs from the middle cell two cells right, line 1 along the top row.
std::string Square(int side) {
    std::vector<std::string> rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
    const int mid = side / 2;
    return LevelText(rows, {{mid, mid, mid, mid + 1, mid, mid + 2}, {0, 0, 0, 1}});
}

class LoupeTest : public BoardTest {
protected:
    // The fixture's board is 1000 pixels across: at 480 dpi (3 pixels a point) 15 cells are 22 pt
    // each, at 320 dpi 5 cells are 100 pt.
    void LoadAt(float dpi, int side, const std::vector<Path>& paths = {}) {
        host::Display::Set(1080, 1920, dpi);
        scene.Tick(1 / 60.0f);
        save = LevelSaveData{};
        if (paths.empty())
            Load(Square(side));
        else
            LoadWith(Square(side), paths);
    }
    // With `draw`, the frame is drawn too (and checked against a fresh walk of the scene).
    void Frame(bool draw = false) {
        scene.Tick(1 / 60.0f);
        if (draw) drawer.Update(scene, list);
    }
    const BoardLoupe& L() const { return *board->loupe; }
    // The loupe's cell view nearest the finger, which must show the cell under it.
    const GridCell* ViewUnderFinger() const {
        const host::Node* cells = scene.FindNode("loupe_cells");
        if (cells == nullptr) return nullptr;
        const GridCell* best = nullptr;
        float bestDistance = 1e9f;
        for (const host::Node* child : cells->Children()) {
            const auto* view = child->GetComponent<GridCell>();
            if (view == nullptr || !child->ActiveSelf()) continue;
            const host::Vec2 p = view->RectT().anchoredPosition;
            const float d = std::hypot(p.x, p.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = view;
            }
        }
        return best;
    }
    static void ExpectSameLook(const GridCell& a, const GridCell& b) {
        const auto pa = a.AllLineSegements(), pb = b.AllLineSegements();
        for (size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(GridCell::IsShown(pa[i]), GridCell::IsShown(pb[i])) << "piece " << i;
            if (GridCell::IsShown(pb[i])) {
                EXPECT_EQ(pa[i]->color, pb[i]->color) << "piece " << i;
            }
        }
        EXPECT_EQ(GridCell::IsShown(a.placed), GridCell::IsShown(b.placed));
        EXPECT_EQ(GridCell::IsShown(a.background), GridCell::IsShown(b.background));
    }

    host::SceneDrawer drawer;
    host::DrawList list;
};

TEST_F(LoupeTest, ShowsOnlyWhileALineIsDrawnOnSmallCells) {
    struct Case {
        const char* name;
        float dpi;
        int side;
        int pressRow, pressCol;
        bool shows;
        std::vector<Path> board;
    };
    const Path laid{{7, 7}, {7, 8}, {7, 9}}, top{{0, 0}, {0, 1}};
    const Case cases[] = {
        {"an end point, 22 pt cells", 480, 15, 7, 7, true, {}},
        {"a line's middle, 22 pt cells", 480, 15, 7, 8, true, {laid, top}},
        {"an empty cell draws nothing", 480, 15, 10, 3, false, {}},
        {"100 pt cells need no loupe", 320, 5, 2, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAt(c.dpi, c.side, c.board);
        Press(c.pressRow, c.pressCol);
        Frame();
        EXPECT_EQ(L().Visible(), c.shows);
        Move(c.pressRow + 1, c.pressCol);
        Frame();
        EXPECT_EQ(L().Visible(), c.shows);
        if (c.shows) {
            const host::Vec2 finger = At(c.pressRow + 1, c.pressCol);
            const float ppt = c.dpi / 160;
            EXPECT_NEAR(L().Side(), BoardLoupe::kSidePoints * ppt, 0.01f);
            // It sits on whole pixels, so within half a pixel of where the finger puts it.
            EXPECT_GE(L().Center().y - L().Side() / 2 - finger.y, BoardLoupe::kClearancePoints * ppt - 0.5f)
                << "clear of the finger, above it";
            EXPECT_NEAR(L().Center().x, finger.x, 0.5f);
            EXPECT_EQ(L().Center().x, std::round(L().Center().x));
            EXPECT_EQ(L().Center().y, std::round(L().Center().y));
        }
        Release(c.pressRow + 1, c.pressCol);
        Frame();
        EXPECT_FALSE(L().Visible()) << "gone on release";
    }
}

TEST_F(LoupeTest, ShowsTheCellsUnderTheFingerWithTheLineAsItGrows) {
    LoadAt(480, 15);
    Press(7, 7);
    Frame();
    // Left from the end point: the head of the line follows the finger, in the loupe too.
    for (int col : {6, 5, 4}) {
        SCOPED_TRACE(col);
        Move(7, col);
        Frame();
        ASSERT_TRUE(L().Visible());
        const GridCell* under = ViewUnderFinger();
        ASSERT_NE(under, nullptr);
        ExpectSameLook(*under, View(7, col));
        EXPECT_TRUE(GridCell::IsShown(under->unconnectedRight)) << "the line's head reaches the finger";
    }
    // A cell's worth round the finger is in the lens: the line's cell beside the head too.
    const host::Node* cells = scene.FindNode("loupe_cells");
    int shown = 0;
    for (const host::Node* child : cells->Children()) shown += child->ActiveSelf() ? 1 : 0;
    EXPECT_GE(shown, 9);
    Release(7, 4);
    Frame();
    EXPECT_FALSE(L().Visible());
}

TEST_F(LoupeTest, MovesAndHidesWithoutStaleMarks) {
    // The full-walk check (on in every test program) compares each drawn frame with a fresh walk.
    // 8 x 8 at 1000 dpi: 20-point cells on a board small enough to walk quickly.
    LoadAt(1000, 8);
    Frame(true);
    Press(0, 0);
    for (int col = 2; col < 8; col += 2) {
        Move(0, col);
        Frame(true);
    }
    Move(3, 6);
    Frame(true);
    Release(3, 6);
    Frame(true);
    Press(4, 4);
    Frame(true);
    EXPECT_TRUE(L().Visible());
    Release(4, 4);
    Frame(true);
}

TEST_F(LoupeTest, PopsInUnlessMotionIsReduced) {
    LoadAt(480, 15);
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        Larkspur::Motion::SetReduced(reduced);
        Press(7, 7);
        Frame();
        const host::Node* root = scene.FindNode("loupe");
        ASSERT_NE(root, nullptr);
        const float first = root->Transform().localScale.x;
        if (reduced)
            EXPECT_EQ(first, 1.0f);
        else
            EXPECT_LT(first, 1.0f);
        for (int i = 0; i < 12; ++i) Frame();
        EXPECT_EQ(root->Transform().localScale.x, 1.0f);
        Release(7, 7);
        Frame();
    }
    Larkspur::Motion::SetReduced(false);
}

TEST(LoupePlace, AboveTheFingerElseBelowElseBesideAlwaysInsideTheSafeArea) {
    const host::Rect safe{0, 100, 1000, 1800};  // y from 100 to 1900
    struct Case {
        const char* name;
        host::Vec2 finger;
        host::Vec2 center;
    };
    // Side 200, clearance 100: the centre sits 200 from the finger.
    const Case cases[] = {
        {"above", {500, 800}, {500, 1000}},
        {"above, pushed in from the left edge", {30, 800}, {100, 1000}},
        {"above, pushed in from the right edge", {990, 800}, {900, 1000}},
        {"below, near the top", {500, 1750}, {500, 1550}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Vec2 got = BoardLoupe::PlaceFor(c.finger, 200, 100, safe);
        EXPECT_NEAR(got.x, c.center.x, 0.01f);
        EXPECT_NEAR(got.y, c.center.y, 0.01f);
    }
    // Too short for above or below: beside, on the left where it fits, else on the right.
    const host::Rect flat{0, 0, 1000, 300};
    EXPECT_EQ(BoardLoupe::PlaceFor({500, 150}, 200, 100, flat).x, 300.0f);
    EXPECT_EQ(BoardLoupe::PlaceFor({150, 150}, 200, 100, flat).x, 350.0f);
    EXPECT_EQ(BoardLoupe::PlaceFor({500, 290}, 200, 100, flat).y, 200.0f) << "kept inside";
}

}  // namespace
}  // namespace boardtest
