/*
 * Checks a single cell view, built from the template without a board, by listing which of its
 * layers are shown after each call. Comparing the complete list also catches a layer left on by an
 * earlier call, which matters because pieces, tint, hint and frame are switched by different
 * methods on the same view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GridCell.h"
#include "board/GridCellTemplate.h"
#include "host/scene/Scene.h"
#include "host/ui/Graphic.h"

namespace {

using Larkspur::Tanglewire::GridCell;
using Layer = host::Graphic* GridCell::*;

struct CellView : ::testing::Test {
    CellView() {
        cell = Larkspur::Tanglewire::MakeGridCellTemplate().Instantiate()->GetComponent<GridCell>();
    }

    // Every layer that is shown, by name.
    std::vector<std::string> Shown() const {
        // Looks at direct children only and adds a name once per shown graphic. Sorting makes the
        // result independent of child order, so expected lists must be written in alphabetical
        // order.
        std::vector<std::string> out;
        for (host::Node* child : cell->GetNode().Children())
            for (host::Graphic* g : child->GetComponents<host::Graphic>())
                if (GridCell::IsShown(g)) out.push_back(child->Name());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Members are built before the constructor body runs, so the scene already exists when the
    // template is instantiated.
    host::Scene scene;
    GridCell* cell = nullptr;
};

struct PieceCase {
    bool isEnd, top, bottom, left, right;
    const char* piece;
};

TEST_F(CellView, EachNeighbourPatternShowsExactlyItsPiece) {
    const PieceCase cases[] = {
        {true, false, false, false, false, "endUnConnected"},
        {true, true, false, false, false, "endTop"},
        {true, false, true, false, false, "endBottom"},
        {true, false, false, true, false, "endLeft"},
        {true, false, false, false, true, "endRight"},
        {false, true, true, false, false, "straightVertical"},
        {false, false, false, true, true, "straightHorizontal"},
        {false, true, false, false, false, "unconnectedTop"},
        {false, false, true, false, false, "unconnectedBottom"},
        {false, false, false, true, false, "unconnectedLeft"},
        {false, false, false, false, true, "unconnectedRight"},
        {false, true, false, true, false, "cornerTopLeft"},
        {false, true, false, false, true, "cornerTopRight"},
        {false, false, true, true, false, "cornerBottomLeft"},
        {false, false, true, false, true, "cornerBottomRight"},
    };
    // The cell is reused without clearing, so each call must also hide the piece of the case
    // before it.
    for (const PieceCase& c : cases) {
        cell->SetLineSegment(c.isEnd, c.top, c.bottom, c.left, c.right);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.piece}) << c.piece;
    }
    // Five end pieces, two straights, four loose ends and four corners: one for each case above.
    EXPECT_EQ(cell->AllLineSegements().size(), 15u);
}

TEST_F(CellView, ColourTintAndClearingKeepTheirLayers) {
    cell->SetHint(true);
    cell->SetLineSegment(false, true, true, false, false);
    cell->SetColor({1, 0, 0, 1});
    cell->SetPlaced({0, 1, 0, 1});
    // Hidden pieces take the colour as well, so a change of shape needs no new colouring.
    for (host::Graphic* piece : cell->AllLineSegements()) EXPECT_EQ(piece->color, host::Color(1, 0, 0, 1));
    // The tint takes the hue and keeps the strength authored in the template.
    EXPECT_EQ(cell->placed->color, host::Color(0, 1, 0, 0.25f));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hint", "placed", "straightVertical"}));

    // Clearing takes the tint away along with the piece, while the hint stays because it does not
    // depend on what is drawn.
    cell->ClearLineSegment();
    EXPECT_EQ(Shown(), std::vector<std::string>{"hint"});
}

// The first two arguments mark a blank and a block; the other four, in the order top, bottom,
// left, right, choose a border over a grid line. Top and left together also bring up the corner
// between them.
TEST_F(CellView, SetupShowsCellGridLinesAndOutline) {
    // Top-left corner of a full grid.
    cell->Setup(false, false, true, false, true, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"background", "bottomLine", "leftBorder", "rightLine",
                                                 "topBorder", "topLeftCorner"}));
    // A block keeps its frame and adds the mark; a blank cell shows nothing at all.
    cell->Setup(false, true, false, false, false, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"background", "block", "bottomLine", "leftLine", "rightLine",
                                                 "topLine"}));
    // The hint is switched on first to show that setting up a blank hides it too, even with all
    // four borders asked for.
    cell->SetHint(true);
    cell->Setup(true, false, true, true, true, true);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
