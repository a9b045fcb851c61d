// The symbols on the end points and the cursor: which cells carry them, which shape, and that
// they keep their share of the cell at any board size.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardFixture.h"
#include "board/BoardTheme.h"
#include "board/EndSymbol.h"
#include "board/GridCell.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Node.h"
#include "host/ui/Image.h"

namespace boardtest {
namespace {

using Larkspur::Tanglewire::EndSymbol;
using Larkspur::Tanglewire::GridCell;

class EndSymbolTest : public BoardTest {
protected:
    const EndSymbol* SymbolAt(int row, int col) const {
        const GridCell* cell = board->Grid()[static_cast<size_t>(row)][static_cast<size_t>(col)].gridCell;
        return GridCell::IsShown(cell->symbol) ? cell->symbol : nullptr;
    }
    // Width of what a graphic draws, over the width of one cell, both in display pixels.
    float WidthInCells(const host::Graphic* g) {
        host::DrawList list;
        host::SceneDrawer().Build(scene, list);
        float lo = 1e9f, hi = -1e9f;
        for (const host::DrawCommand* c : list.CommandsOf(g))
            for (uint32_t i = 0; i < c->vertexCount; ++i) {
                const host::Vertex& v = list.vertices[c->firstVertex + i];
                if (v.color.a < 1) continue;  // the one-pixel soft rim
                lo = std::min(lo, v.position.x);
                hi = std::max(hi, v.position.x);
            }
        const float cell = (At(0, 1) - At(0, 0)).x;
        return hi > lo ? (hi - lo) / cell : 0;
    }
    // Three lines on a row of six cells, the middle one drawn through.
    const std::string level = LevelText({"......", "......"}, {{0, 0, 0, 1}, {0, 2, 1, 2}, {0, 4, 1, 5}});
};

TEST_F(EndSymbolTest, OnlyEndPointsCarryTheirLinesShapeWhileTheSwitchIsOn) {
    Load(level);
    Draw({{0, 2}, {0, 3}, {1, 3}, {1, 2}});
    EXPECT_EQ(SymbolAt(0, 2), nullptr) << "off by default";

    board->SetShowSymbols(true);
    struct Expect {
        int row, col, shape;
    };
    for (Expect e : {Expect{0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {1, 2, 1}, {0, 4, 2}, {1, 5, 2}}) {
        const EndSymbol* symbol = SymbolAt(e.row, e.col);
        ASSERT_NE(symbol, nullptr) << e.row << "," << e.col;
        EXPECT_EQ(symbol->Shape(), e.shape);
        EXPECT_EQ(symbol->color, EndSymbol::ToneFor(board->GetLineColor(e.shape)));
    }
    for (auto [row, col] : {std::pair{0, 3}, {1, 3}, {1, 0}})
        EXPECT_EQ(SymbolAt(row, col), nullptr) << "no symbol on " << row << "," << col;

    // Colours repeat past the palette, and so do the shapes.
    board->lineColors.resize(2);
    board->DrawLines();
    EXPECT_EQ(SymbolAt(0, 4)->Shape(), 0);

    board->SetShowSymbols(false);
    EXPECT_EQ(SymbolAt(0, 0), nullptr);
}

TEST_F(EndSymbolTest, TheCursorCarriesTheSymbolAndBothScaleWithTheCell) {
    board->SetShowSymbols(true);
    Load(level);
    const float onBoard = WidthInCells(SymbolAt(0, 4));
    Press(0, 4);
    EXPECT_TRUE(board->cursorSymbol->Enabled());
    EXPECT_EQ(board->cursorSymbol->Shape(), 2);
    EXPECT_NEAR(WidthInCells(board->cursorSymbol), onBoard, 0.02f) << "the same size on the cursor";
    Release(0, 4);

    // A board of twice the cells in the same area: half the pixels, the same share of a cell.
    Load(LevelText({"............", "............", "............", "............"},
                   {{0, 0, 0, 1}, {0, 2, 1, 2}, {0, 4, 1, 5}}));
    EXPECT_NEAR(WidthInCells(SymbolAt(0, 4)), onBoard, 0.02f);
    EXPECT_GT(onBoard, 0.2f);

    board->SetShowSymbols(false);
    Press(0, 4);
    EXPECT_FALSE(board->cursorSymbol->Enabled()) << "no symbol on the cursor with the switch off";
}

TEST_F(EndSymbolTest, ANewShapeReachesAPictureKeptFromBefore) {
    board->SetShowSymbols(true);
    Load(level);
    host::SceneDrawer drawer;
    host::DrawList list;
    drawer.Update(scene, list);
    EndSymbol* symbol = board->Grid()[0][4].gridCell->symbol;
    symbol->SetShape(symbol->Shape() + 1);
    EXPECT_TRUE(drawer.Update(scene, list));  // and the full-walk check finds no stale piece
}

}  // namespace
}  // namespace boardtest
