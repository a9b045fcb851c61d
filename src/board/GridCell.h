#pragma once
// The view of one board cell: a stack of layers that the board switches on and off and tints.
// Cell layers (background, block mark, placed tint, hint mark) and the grid lines and outline are
// set at level setup; the fifteen line pieces are rebuilt by every redraw of the board.
// A layer is shown while its graphic is enabled; the template builder wires every field.
#include <array>
#include <cstdint>
#include <vector>

#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {
class Graphic;
}

namespace Larkspur::Tanglewire {

class EndSymbol;

class GridCell : public host::Component {
public:
    // Cell
    host::Graphic* background = nullptr;
    host::Graphic* block = nullptr;
    host::Graphic* placed = nullptr;
    host::Graphic* hint = nullptr;
    // Line pieces
    host::Graphic* endUnConnected = nullptr;
    host::Graphic* endTop = nullptr;
    host::Graphic* endBottom = nullptr;
    host::Graphic* endLeft = nullptr;
    host::Graphic* endRight = nullptr;
    host::Graphic* straightVertical = nullptr;
    host::Graphic* straightHorizontal = nullptr;
    host::Graphic* unconnectedTop = nullptr;
    host::Graphic* unconnectedBottom = nullptr;
    host::Graphic* unconnectedLeft = nullptr;
    host::Graphic* unconnectedRight = nullptr;
    host::Graphic* cornerTopLeft = nullptr;
    host::Graphic* cornerTopRight = nullptr;
    host::Graphic* cornerBottomLeft = nullptr;
    host::Graphic* cornerBottomRight = nullptr;
    // Grid lines toward neighbouring cells
    host::Graphic* topLine = nullptr;
    host::Graphic* bottomLine = nullptr;
    host::Graphic* leftLine = nullptr;
    host::Graphic* rightLine = nullptr;
    // Outline toward the outside of the board
    host::Graphic* topBorder = nullptr;
    host::Graphic* bottomBorder = nullptr;
    host::Graphic* leftBorder = nullptr;
    host::Graphic* rightBorder = nullptr;
    host::Graphic* topLeftCorner = nullptr;
    host::Graphic* topRightCorner = nullptr;
    host::Graphic* bottomLeftCorner = nullptr;
    host::Graphic* bottomRightCorner = nullptr;
    // The colour-blind aid over an end point; shown only through SetSymbol.
    EndSymbol* symbol = nullptr;

    host::RectTransform& RectT() const { return Transform(); }
    // The fifteen line pieces, from endUnConnected to cornerBottomRight.
    std::vector<host::Graphic*> AllLineSegements() const;

    // The side flags say that the neighbour on that side is outside the grid or blank.
    void Setup(bool isBlank, bool isBlock, bool topBlank, bool bottomBlank, bool leftBlank, bool rightBlank);
    void SetLineSegment(bool isLineEnd, bool top, bool bottom, bool left, bool right);
    void SetColor(host::Color color);
    // Shows the tint in the colour's hue at the tint layer's own authored alpha.
    void SetPlaced(host::Color color);
    void SetHint(bool isShownForHint);
    // Hides every line piece, the tint and the symbol; the hint mark stays as it is.
    void ClearLineSegment();
    // Shows the symbol `shape` in `tone` over the cell (till the next ClearLineSegment).
    void SetSymbol(int shape, host::Color tone);

    static bool IsShown(const host::Graphic* layer);

    // Shows exactly what `source` shows (its layers, colours and symbol): a second view of a
    // board cell, such as the loupe's. A view set this way is set only this way.
    void ShowAs(const GridCell& source);

    // A full redraw hides and re-shows nearly every piece. Between BeginChanges and EndChanges
    // the line pieces, the tint and the colour are only recorded; EndChanges applies what differs
    // from the last time, so a cell that ends up as it was is not touched at all.
    void BeginChanges() { ++batchDepth_; }
    void EndChanges();

protected:
    void Awake() override;

private:
    static constexpr std::uint32_t kPlacedBit = 1u << 15;
    static constexpr std::uint32_t kSymbolBit = 1u << 16;
    std::array<host::Graphic*, 15> Pieces() const;
    static void Show(host::Graphic* layer, bool shown);
    void Commit();
    void Apply();

    // Bits 0..14: the pieces in AllLineSegements order; bit 15: the tint; bit 16: the symbol.
    std::uint32_t wanted_ = 0;
    std::uint32_t applied_ = 0;
    host::Color wantedColor_{1, 1, 1, 1};
    host::Color appliedColor_{1, 1, 1, 1};
    int wantedShape_ = 0;
    host::Color wantedTone_{1, 1, 1, 1};
    int batchDepth_ = 0;
};

}  // namespace Larkspur::Tanglewire
