/*
 * Checks what the board puts on its cell views: line pieces, the tint of joined lines, colours,
 * counter texts, the cursor's clip area and the mesh of a piece. On the Redraw fixture a level is
 * loaded, with or without saved paths, pointer input may change the lines, and the views are read
 * back. Piece and Tinted reduce a view to a name and a flag for that. The fill formula and the
 * mesh are tested without a board.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardFixture.h"
#include "board/GridCell.h"
#include "board/LinePiece.h"
#include "host/scene/Scene.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"

namespace boardtest {
namespace {

using Redraw = BoardTest;

// Line 0: E1 (0,0), (0,1), (1,1), E2 (1,2). Line 1 on the two cells left over.
const std::string kBend = LevelText({"...", "..."}, {{0, 0, 0, 1, 1, 1, 1, 2}, {1, 0, 0, 2}});

// The one line piece a view shows, by layer name ("" for none).
std::string Piece(const GridCell& view) {
    // Names are joined with "+", so a view showing two pieces gives a text such as
    // "endTop+endLeft" and fails the comparison.
    std::string shown;
    for (host::Graphic* piece : view.AllLineSegements())
        if (GridCell::IsShown(piece)) shown += (shown.empty() ? "" : "+") + piece->GetNode().Name();
    return shown;
}

bool Tinted(const GridCell& view) {
    return GridCell::IsShown(view.placed);
}

TEST_F(Redraw, AJoinedLineShowsBendsAndEndStubsAndIsTinted) {
    LoadWith(kBend, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}, {{1, 0}, {0, 2}}});
    EXPECT_EQ(Piece(View(0, 0)), "endRight");
    EXPECT_EQ(Piece(View(0, 1)), "cornerBottomLeft");
    EXPECT_EQ(Piece(View(1, 1)), "cornerTopRight");
    EXPECT_EQ(Piece(View(1, 2)), "endLeft");
    for (CellPos p : {CellPos(0, 0), CellPos(0, 1), CellPos(1, 1), CellPos(1, 2)})
        EXPECT_TRUE(Tinted(View(p.row, p.col))) << p.ToString();
    // The untouched line: two bare dots, no tint.
    EXPECT_EQ(Piece(View(1, 0)), "endUnConnected");
    EXPECT_EQ(Piece(View(0, 2)), "endUnConnected");
    EXPECT_FALSE(Tinted(View(1, 0)));
    // This cell shows a corner, so endTop is hidden here: the colour has to reach hidden pieces
    // too.
    EXPECT_EQ(View(0, 1).endTop->color, board->GetLineColor(0));
}

TEST_F(Redraw, TheLineBeingDrawnEndsInItsHeadAndIsNotTinted) {
    Load(kBend);
    Press(0, 0);
    Move(0, 1);
    Move(1, 1);
    EXPECT_EQ(Piece(View(1, 1)), "unconnectedTop");
    EXPECT_EQ(Piece(View(0, 1)), "cornerBottomLeft");
    EXPECT_EQ(Piece(View(1, 2)), "endUnConnected");
    EXPECT_FALSE(Tinted(View(0, 0)));
    EXPECT_FALSE(Tinted(View(1, 1)));
    // Four of the six cells are end points, which leaves two to fill. The drag covers (0,1) and
    // (1,1), so 2 of 2 is reached before the release.
    EXPECT_EQ(fill->text, "100%") << "the fill follows the drag";
    Release(1, 1);
    // Released next to its end point it joins, and the whole line is tinted.
    EXPECT_EQ(Piece(View(1, 2)), "endLeft");
    EXPECT_TRUE(Tinted(View(1, 2)));
}

TEST_F(Redraw, AJoinedTwoCellLineShowsBareDotsWithoutTint) {
    Load(kBend);
    Draw({{1, 0}, {0, 2}});  // not neighbours: nothing joins
    Draw({{0, 0}, {0, 1}});
    // Load passes the same save on to the next level, so the two lines stored for kBend have to go
    // first.
    save = LevelSaveData{};
    Load(LevelText({".."}, {{0, 0, 0, 1}}));
    Draw({{0, 0}, {0, 1}});
    EXPECT_TRUE(Line(0).IsConnected());
    // Without an interior cell the joined line looks just like an undrawn one; only its state and
    // the counter tell them apart.
    EXPECT_EQ(Piece(View(0, 0)), "endUnConnected");
    EXPECT_EQ(Piece(View(0, 1)), "endUnConnected");
    EXPECT_FALSE(Tinted(View(0, 0)));
    EXPECT_EQ(lines->text, "1/1");
}

TEST_F(Redraw, LineColoursRepeatWhenLinesOutnumberThem) {
    board->lineColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    // With five colours, index 7 wraps to 7 - 5 = 2, the blue one; 4 is the last index that needs
    // no wrapping.
    EXPECT_EQ(board->GetLineColor(7), host::Color(0, 0, 1, 1));
    EXPECT_EQ(board->GetLineColor(4), host::Color(0, 1, 1, 1));
}

TEST(FillText, RoundsUpExceptNearlyFull) {
    struct Case {
        int filled, toFill, percent;
    };
    // 1 of 30 is 3.3 and goes up to 4, but 199 of 200 is 99.5 and stays at 99, so 100 is not shown
    // early. Past full nothing is rounded up: 31 of 30 gives 103. With no cells to fill the result
    // is 0.
    const Case cases[] = {{0, 30, 0},  {1, 30, 4},    {29, 30, 97}, {30, 30, 100}, {199, 200, 99},
                          {7, 100, 7}, {31, 30, 103}, {0, 0, 0},    {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameGrid::FillPercent(c.filled, c.toFill), c.percent) << c.filled << " of " << c.toFill;
}

TEST_F(Redraw, LinesTextCountsJoinedLines) {
    Load(LevelText({".....", ".....", "....."},
                   {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, {0, 3, 0, 4}, {2, 3, 2, 4}}));
    Draw({{0, 0}, {0, 1}});
    Draw({{1, 0}, {1, 1}});
    Draw({{2, 0}, {2, 1}});
    EXPECT_EQ(lines->text, "3/5");
}

TEST_F(Redraw, TheCursorIsClippedToTheCellsOfTheBoard) {
    // Two rows of three in a 1000 square at the display's centre (540, 960): cells of 333.3.
    Load(kBend);
    host::Node* layer = board->cursorImage->GetNode().Parent();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetComponent<host::RectMask>(), nullptr);
    // The two rows take up 666.7 of the 1000 units of height, half on each side of y 960, so the
    // clip must leave out the empty strips above and below them.
    const host::Rect clip = layer->Transform().WorldRect();
    EXPECT_NEAR(clip.x, 40, 0.01);
    EXPECT_NEAR(clip.width, 1000, 0.01);
    EXPECT_NEAR(clip.y, 960 - 1000.0 / 3, 0.01);
    EXPECT_NEAR(clip.height, 2000.0 / 3, 0.01);
}

TEST(LinePieceMesh, ArmsRunAPixelPastTheCellEdgeSoNeighboursOverlap) {
    host::Scene scene;
    host::Node* node = scene.CreateNode("piece");
    node->Transform().Place({0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100});
    node->Transform().localScale = {0.5f, 0.5f, 1};  // drawn at half size: a pixel is 2 units
    auto* piece = node->AddComponent<Larkspur::Tanglewire::LinePiece>();
    piece->right = piece->top = true;
    host::Mesh mesh;
    piece->PopulateMesh(mesh);
    float right = -1e9f, top = -1e9f;
    for (host::Vec2 p : mesh.positions) {
        right = std::max(right, p.x);
        top = std::max(top, p.y);
    }
    // The edge lies at 50, half the width from the central pivot, and one pixel at half scale is 1
    // / 0.5 = 2 units.
    EXPECT_NEAR(right, 50 + 2, 1e-3);
    EXPECT_NEAR(top, 50 + 2, 1e-3);
}

}  // namespace
}  // namespace boardtest
