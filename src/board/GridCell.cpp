/*
 * Shows one board cell by switching and tinting a fixed set of graphic layers. The line piece,
 * placed mark, symbol and tint are first recorded as a wanted state, and Commit passes it to
 * Apply, which changes only what differs from the state applied last. While batchDepth_ is above
 * zero Commit holds back, and the EndChanges call that brings it to zero applies everything at
 * once. The background, borders, grid lines and hint are switched directly, outside this scheme,
 * and so is the copy made by ShowAs.
 */
#include "board/GridCell.h"

#include <bit>

#include "board/EndSymbol.h"
#include "host/ui/Graphic.h"

namespace Larkspur::Tanglewire {

// The order is a contract: a piece's position is its bit in wanted_ and applied_, and
// SetLineSegment names pieces by number. Bits 15 and 16 follow for the placed mark and the symbol,
// so a new piece would shift them.
std::array<host::Graphic*, 15> GridCell::Pieces() const {
    return {endUnConnected,    endTop,           endBottom,          endLeft,
            endRight,          straightVertical, straightHorizontal, unconnectedTop,
            unconnectedBottom, unconnectedLeft,  unconnectedRight,   cornerTopLeft,
            cornerTopRight,    cornerBottomLeft, cornerBottomRight};
}

std::vector<host::Graphic*> GridCell::AllLineSegements() const {
    auto pieces = Pieces();
    return {pieces.begin(), pieces.end()};
}

bool GridCell::IsShown(const host::Graphic* layer) {
    return layer != nullptr && layer->Enabled() && layer->GetNode().ActiveSelf();
}

void GridCell::Show(host::Graphic* layer, bool shown) {
    // Switching a graphic notifies the scene; a layer already as asked is left alone.
    if (layer != nullptr && layer->Enabled() != shown) layer->SetEnabled(shown);
}

// Makes this cell look like another one, layer by layer. It copies what the source shows at that
// moment, not changes it still holds back in a batch.
void GridCell::ShowAs(const GridCell& source) {
    static constexpr std::array kLayers{&GridCell::background,
                                        &GridCell::block,
                                        &GridCell::placed,
                                        &GridCell::hint,
                                        &GridCell::endUnConnected,
                                        &GridCell::endTop,
                                        &GridCell::endBottom,
                                        &GridCell::endLeft,
                                        &GridCell::endRight,
                                        &GridCell::straightVertical,
                                        &GridCell::straightHorizontal,
                                        &GridCell::unconnectedTop,
                                        &GridCell::unconnectedBottom,
                                        &GridCell::unconnectedLeft,
                                        &GridCell::unconnectedRight,
                                        &GridCell::cornerTopLeft,
                                        &GridCell::cornerTopRight,
                                        &GridCell::cornerBottomLeft,
                                        &GridCell::cornerBottomRight,
                                        &GridCell::topLine,
                                        &GridCell::bottomLine,
                                        &GridCell::leftLine,
                                        &GridCell::rightLine,
                                        &GridCell::topBorder,
                                        &GridCell::bottomBorder,
                                        &GridCell::leftBorder,
                                        &GridCell::rightBorder,
                                        &GridCell::topLeftCorner,
                                        &GridCell::topRightCorner,
                                        &GridCell::bottomLeftCorner,
                                        &GridCell::bottomRightCorner};
    // A layer absent from either cell is skipped, and a colour is assigned only when it differs.
    auto copy = [](host::Graphic* to, const host::Graphic* from) {
        if (to == nullptr || from == nullptr) return;
        Show(to, from->Enabled());
        if (!(to->color == from->color)) to->color = from->color;
    };
    for (host::Graphic* GridCell::*layer : kLayers) copy(this->*layer, source.*layer);
    // The symbol is handled apart from the list because its shape has to be copied as well.
    copy(symbol, source.symbol);
    if (symbol != nullptr && source.symbol != nullptr && symbol->Shape() != source.symbol->Shape())
        symbol->SetShape(source.symbol->Shape());
}

// Each side of a drawn cell gets either a border, towards a blank neighbour or the board's edge,
// or a plain grid line. A corner needs both of its sides to be blank. For the cell at the top left
// of the board, that means the top and left borders and the top left corner.
void GridCell::Setup(bool isBlank, bool isBlock, bool topBlank, bool bottomBlank, bool leftBlank,
                     bool rightBlank) {
    bool drawn = !isBlank;
    Show(background, drawn);
    Show(block, isBlock);
    Show(hint, false);
    Show(topBorder, drawn && topBlank);
    Show(bottomBorder, drawn && bottomBlank);
    Show(leftBorder, drawn && leftBlank);
    Show(rightBorder, drawn && rightBlank);
    Show(topLine, drawn && !topBlank);
    Show(bottomLine, drawn && !bottomBlank);
    Show(leftLine, drawn && !leftBlank);
    Show(rightLine, drawn && !rightBlank);
    Show(topLeftCorner, drawn && topBlank && leftBlank);
    Show(topRightCorner, drawn && topBlank && rightBlank);
    Show(bottomLeftCorner, drawn && bottomBlank && leftBlank);
    Show(bottomRightCorner, drawn && bottomBlank && rightBlank);
}

void GridCell::SetLineSegment(bool isLineEnd, bool top, bool bottom, bool left, bool right) {
    // Indices into Pieces(); the board gives at most two sides, so at most one piece shows.
    int piece = -1;
    const int sides = (top ? 1 : 0) + (bottom ? 1 : 0) + (left ? 1 : 0) + (right ? 1 : 0);
    if (isLineEnd) {
        // An end point shows the piece for its one connected side, or piece 0 when no side is
        // connected.
        piece = top ? 1 : bottom ? 2 : left ? 3 : right ? 4 : 0;
    } else if (sides == 1) {
        piece = top ? 7 : bottom ? 8 : left ? 9 : 10;
    } else if (top && bottom) {
        piece = 5;
    } else if (left && right) {
        piece = 6;
    } else if (top && (left || right)) {
        piece = left ? 11 : 12;
    } else if (bottom && (left || right)) {
        piece = left ? 13 : 14;
    }
    // The placed mark survives a new line piece, but the symbol bit is dropped, so SetSymbol has
    // to come after this call. Top and left on a middle cell give piece 11, which is bit value
    // 2048. With no sides, a middle cell shows no piece.
    wanted_ = (wanted_ & kPlacedBit) | (piece >= 0 ? 1u << piece : 0u);
    Commit();
}

void GridCell::SetColor(host::Color color) {
    wantedColor_ = color;
    Commit();
}

void GridCell::SetPlaced(host::Color color) {
    if (placed == nullptr) return;
    // Only the hue changes; the layer keeps its own opacity.
    placed->color = color.WithAlpha(placed->color.a);
    wanted_ |= kPlacedBit;
    Commit();
}

void GridCell::SetSymbol(int shape, host::Color tone) {
    if (symbol == nullptr) return;
    // Wraps any number into the valid range. The second addition is for negative input, where %
    // gives a negative result: with a count of 8, -1 becomes 7.
    wantedShape_ = ((shape % EndSymbol::kShapeCount) + EndSymbol::kShapeCount) % EndSymbol::kShapeCount;
    wantedTone_ = tone;
    wanted_ |= kSymbolBit;
    Commit();
}

void GridCell::SetHint(bool isShownForHint) {
    Show(hint, isShownForHint);
}

// Drops the piece, the placed mark and the symbol together. The hint is not part of the mask and
// stays as it is.
void GridCell::ClearLineSegment() {
    wanted_ = 0;
    Commit();
}

void GridCell::EndChanges() {
    // Only the outermost end of nested batches applies the changes. A call without an open batch
    // does nothing, so the depth cannot fall below zero.
    if (batchDepth_ > 0 && --batchDepth_ == 0) Apply();
}

void GridCell::Awake() {
    // Start from what the template shows.
    auto pieces = Pieces();
    // The record must match the layers at the start; Apply would otherwise skip a piece that the
    // template shows and leave it on.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (IsShown(pieces[i])) applied_ |= 1u << i;
    if (IsShown(placed)) applied_ |= kPlacedBit;
    if (IsShown(symbol)) applied_ |= kSymbolBit;
    wanted_ = applied_;
    // The first piece stands for all of them: its colour is taken as the one already applied.
    if (pieces[0] != nullptr) appliedColor_ = wantedColor_ = pieces[0]->color;
}

void GridCell::Commit() {
    if (batchDepth_ == 0) Apply();
}

void GridCell::Apply() {
    const auto pieces = Pieces();
    // The XOR leaves the bits that changed, and diff &= diff - 1 clears the lowest one each round.
    // Going from piece 5 to piece 12 gives 32 ^ 4096 = 4128, so the loop runs twice: 5 goes off,
    // then 12 comes on.
    for (std::uint32_t diff = wanted_ ^ applied_; diff != 0; diff &= diff - 1) {
        const int bit = std::countr_zero(diff);
        const bool shown = (wanted_ >> bit) & 1u;
        host::Graphic* layer = bit == 16 ? symbol : bit == 15 ? placed : pieces[static_cast<size_t>(bit)];
        Show(layer, shown);
    }
    // The shape and tone of a hidden symbol wait here until its bit is set.
    if ((wanted_ & kSymbolBit) != 0 && symbol != nullptr) {
        if (symbol->Shape() != wantedShape_) symbol->SetShape(wantedShape_);
        if (!(symbol->color == wantedTone_)) symbol->color = wantedTone_;
    }
    applied_ = wanted_;
    // Hidden pieces are tinted too, so one that is switched on later already has the right colour.
    if (!(wantedColor_ == appliedColor_)) {
        for (host::Graphic* piece : pieces)
            if (piece != nullptr) piece->color = wantedColor_;
        // The hint ring is drawn round the end point in its line's colour.
        if (hint != nullptr) hint->color = wantedColor_;
        appliedColor_ = wantedColor_;
    }
}

}  // namespace Larkspur::Tanglewire
