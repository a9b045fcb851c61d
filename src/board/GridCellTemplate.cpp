/*
 * Builds the node tree of one board cell and stores each layer in the matching GridCell field.
 * Build sizes the root and adds the GridCell, then creates the layers as direct children of the
 * root, where the order of creation decides what covers what: grid lines, outline, tile, marks,
 * line pieces, symbol. The small helpers split the work: Layer places a child, Paint attaches its
 * graphic, and Box, Piece, Corner and Side add the settings of one kind of shape. The outline
 * corners must exist before the sides, which keep pointers to them.
 */
#include "board/GridCellTemplate.h"

#include "board/BoardTheme.h"
#include "board/EndSymbol.h"
#include "board/GridCell.h"
#include "board/LinePiece.h"
#include "board/Outline.h"
#include "host/ui/Image.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kSize = 100;  // the root's side; layer offsets below are in hundredths of a cell

// A child stretched over the root, then pushed in (positive) or out (negative) on each side.
host::Node* Layer(host::Node& root, const char* name, float inLeft, float inBottom, float inRight,
                  float inTop) {
    host::Node* n = root.CreateChild(name);
    host::RectTransform& t = n->Transform();
    t.StretchToParent();
    // Offsets count from the parent's lower-left and upper-right corners, so insets from the right
    // and top change sign. An inset of 10 on all four sides gives (10, 10) and (-10, -10), leaving
    // the span 10 to 90 on both axes.
    t.SetOffsetMin({inLeft, inBottom});
    t.SetOffsetMax({-inRight, -inTop});
    return n;
}

// Returns the concrete graphic type, so a caller can go on to set fields that host::Graphic does
// not have.
template <class G>
G* Paint(host::Node* n, host::Color color) {
    auto* g = n->AddComponent<G>();
    g->color = color;
    // The board takes the pointer over its whole area; no cell layer gets in the way.
    g->raycastTarget = false;
    return g;
}

host::Image* Box(host::Node& root, const char* name, host::Color color, float l, float b, float r, float t,
                 float radius = 0) {
    auto* img = Paint<host::Image>(Layer(root, name, l, b, r, t), color);
    img->shape = radius > 0 ? host::ImageShape::RoundedRect : host::ImageShape::Rect;
    img->cornerRadius = radius;
    return img;
}

// The flags name the sides the arms run to, and `disc` is a fraction of the cell like the
// thickness, not a length in layout units. The layer fills the whole cell so that its arms reach
// the cell's edges.
LinePiece* Piece(host::Node& root, const char* name, bool top, bool bottom, bool left, bool right,
                 float disc) {
    auto* piece = Paint<LinePiece>(Layer(root, name, 0, 0, 0, 0), host::Color::White());
    piece->top = top;
    piece->bottom = bottom;
    piece->left = left;
    piece->right = right;
    piece->thickness = BoardTheme::kLineWidth;
    piece->discDiameter = disc;
    return piece;
}

// The outline bends round the cell's rounded corner: ring and tile corner share one centre.
constexpr float kRingInner = (BoardTheme::kCellGap * 0.5f + BoardTheme::kCellCornerRadius) * kSize;
constexpr float kOutline = BoardTheme::kOutlineWidth * kSize;

// A quarter ring at the cell corner (ax, ay), each 0 or 1, bending outward.
OutlineCorner* Corner(host::Node& root, const char* name, float ax, float ay) {
    // For the top-left corner, (0, 1), dx is -1 and dy is 1, so the hub is (1, 0): the lower-right
    // corner of the ring's own rectangle, the one that points into the cell.
    const float dx = ax == 0 ? -1.0f : 1.0f, dy = ay == 0 ? -1.0f : 1.0f;
    const host::Vec2 hub{dx < 0 ? 1.0f : 0.0f, dy < 0 ? 1.0f : 0.0f};
    host::Node* n = root.CreateChild(name);
    // The hub doubles as pivot and sits kRingInner inside both cell edges. The ring's inner radius
    // therefore just touches those edges and its outer radius ends kOutline beyond them, level
    // with the outer edge of the side bands.
    n->Transform().Place({ax, ay}, hub, {-dx * kRingInner, -dy * kRingInner},
                         {kRingInner + kOutline, kRingInner + kOutline});
    auto* corner = Paint<OutlineCorner>(n, BoardTheme::kOutline);
    corner->hub = hub;
    corner->thickness = kOutline;
    return corner;
}

// A band just outside one side of the cell, so sides of neighbouring cells join without seams.
OutlineSide* Side(host::Node& root, const char* name, float l, float b, float r, float t,
                  const host::Graphic* start, const host::Graphic* end) {
    auto* side = Paint<OutlineSide>(Layer(root, name, l, b, r, t), BoardTheme::kOutline);
    side->startCorner = start;
    side->endCorner = end;
    // The ring begins level with its hub, kRingInner from the cell corner, so the band has to give
    // up exactly that length to meet it without a gap or an overlap.
    side->trim = kRingInner;
    return side;
}

GridCell* Build(host::Node& root) {
    root.Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
    auto* cell = root.AddComponent<GridCell>();
    const float gap = BoardTheme::kCellGap * kSize * 0.5f;
    const float radius = BoardTheme::kCellCornerRadius * kSize;
    const float line = BoardTheme::kGridLineWidth * kSize;
    // Used as the inset from the opposite side, which leaves a strip one line wide. With a line of
    // 2 units, edge is 98 and topLine covers 98 to 100.
    const float edge = kSize - line;

    // Drawn back to front: grid lines sit in the gaps between the tiles, under every line piece.
    cell->topLine = Box(root, "topLine", BoardTheme::kGridLine, 0, edge, 0, 0);
    cell->bottomLine = Box(root, "bottomLine", BoardTheme::kGridLine, 0, 0, 0, edge);
    cell->leftLine = Box(root, "leftLine", BoardTheme::kGridLine, 0, 0, edge, 0);
    cell->rightLine = Box(root, "rightLine", BoardTheme::kGridLine, edge, 0, 0, 0);
    cell->topLeftCorner = Corner(root, "topLeftCorner", 0, 1);
    cell->topRightCorner = Corner(root, "topRightCorner", 1, 1);
    cell->bottomLeftCorner = Corner(root, "bottomLeftCorner", 0, 0);
    cell->bottomRightCorner = Corner(root, "bottomRightCorner", 1, 0);
    // An inset of kSize from the bottom and -kOutline from the top puts the band at 100 to 100 +
    // kOutline, wholly above the cell. Corners are passed start first, left before right and
    // bottom before top, because the band trims its low end for the first and its high end for the
    // second.
    cell->topBorder =
        Side(root, "topBorder", 0, kSize, 0, -kOutline, cell->topLeftCorner, cell->topRightCorner);
    cell->bottomBorder =
        Side(root, "bottomBorder", 0, -kOutline, 0, kSize, cell->bottomLeftCorner, cell->bottomRightCorner);
    cell->leftBorder =
        Side(root, "leftBorder", -kOutline, 0, kSize, 0, cell->bottomLeftCorner, cell->topLeftCorner);
    cell->rightBorder =
        Side(root, "rightBorder", kSize, 0, -kOutline, 0, cell->bottomRightCorner, cell->topRightCorner);

    cell->background = Box(root, "background", BoardTheme::kCellBackground, gap, gap, gap, gap, radius);
    // The mark stays 10 units inside the tile's edge on every side.
    const float blockInset = gap + 10;
    cell->block = Box(root, "block", BoardTheme::kBlockMark, blockInset, blockInset, blockInset, blockInset,
                      radius * 0.7f);
    // The alpha given here is lasting: SetPlaced changes the hue and keeps this layer's own alpha.
    cell->placed =
        Box(root, "placed", host::Color(1, 1, 1, BoardTheme::kPlacedAlpha), gap, gap, gap, gap, radius);

    // Half of what the diameter leaves free goes to each side: a diameter of 0.8 gives an inset of
    // 10 and a ring 80 units across.
    const float ringInset = (1 - BoardTheme::kHintRingDiameter) * kSize * 0.5f;
    auto* ring = Paint<host::Image>(Layer(root, "hint", ringInset, ringInset, ringInset, ringInset),
                                    host::Color::White());
    ring->shape = host::ImageShape::Ring;
    ring->ringThickness = BoardTheme::kHintRingThickness * kSize;
    cell->hint = ring;

    // End pieces get the wider dot. The others get a disc as wide as the line, which rounds the
    // head of a one-armed piece and fills the outer side of a bend.
    const float dot = BoardTheme::kEndDotDiameter, joint = BoardTheme::kLineWidth;
    cell->endUnConnected = Piece(root, "endUnConnected", false, false, false, false, dot);
    cell->endTop = Piece(root, "endTop", true, false, false, false, dot);
    cell->endBottom = Piece(root, "endBottom", false, true, false, false, dot);
    cell->endLeft = Piece(root, "endLeft", false, false, true, false, dot);
    cell->endRight = Piece(root, "endRight", false, false, false, true, dot);
    // LinePiece draws no disc when just two opposite arms are set, so the diameter passed for the
    // two straight pieces has no effect.
    cell->straightVertical = Piece(root, "straightVertical", true, true, false, false, joint);
    cell->straightHorizontal = Piece(root, "straightHorizontal", false, false, true, true, joint);
    cell->unconnectedTop = Piece(root, "unconnectedTop", true, false, false, false, joint);
    cell->unconnectedBottom = Piece(root, "unconnectedBottom", false, true, false, false, joint);
    cell->unconnectedLeft = Piece(root, "unconnectedLeft", false, false, true, false, joint);
    cell->unconnectedRight = Piece(root, "unconnectedRight", false, false, false, true, joint);
    cell->cornerTopLeft = Piece(root, "cornerTopLeft", true, false, true, false, joint);
    cell->cornerTopRight = Piece(root, "cornerTopRight", true, false, false, true, joint);
    cell->cornerBottomLeft = Piece(root, "cornerBottomLeft", false, true, true, false, joint);
    cell->cornerBottomRight = Piece(root, "cornerBottomRight", false, true, false, true, joint);
    // Over the end point's dot, in a little more than half its width.
    cell->symbol = Paint<EndSymbol>(Layer(root, "symbol", 0, 0, 0, 0), host::Color::White());
    // The layer covers the full cell; this size is what keeps the symbol within the dot.
    cell->symbol->size = BoardTheme::kSymbolSize;

    // Everything starts hidden; Setup and the redraws decide what shows.
    for (host::Node* child : root.Children())
        for (host::Graphic* g : child->GetComponents<host::Graphic>()) g->SetEnabled(false);
    // The loop above reaches direct children only, so a graphic nested deeper in a layer would
    // start out visible.
    return cell;
}

}  // namespace

// Build yields a GridCell, but callers receive a template of the plain node and have to fetch the
// component from the copy.
host::Template<host::Node> MakeGridCellTemplate() {
    return host::Template<GridCell>("GridCell", Build).AsNodeTemplate();
}

}  // namespace Larkspur::Tanglewire
