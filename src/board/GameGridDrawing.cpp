// The full redraw of the line model onto the cell views, the line colours and the counters.
#include <algorithm>
#include <string>

#include "board/EndSymbol.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "board/LevelSaveData.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/ui/Text.h"

namespace Larkspur::Tanglewire {

using Direction = GameGrid::ConnectedDirection;

// The answer is the side of the first cell, so swapping the arguments gives the opposite side:
// from (2, 3) to (3, 3) is Bottom, the other way Top. Equal, diagonal or distant cells give None.
Direction GameGrid::GetConnectionDirection(const CellPos& cellPos1, const CellPos& cellPos2) {
    if (cellPos2.col == cellPos1.col && cellPos2.row == cellPos1.row + 1) return Direction::Bottom;
    if (cellPos2.row == cellPos1.row && cellPos2.col == cellPos1.col + 1) return Direction::Right;
    if (cellPos2.row == cellPos1.row && cellPos2.col == cellPos1.col - 1) return Direction::Left;
    if (cellPos2.col == cellPos1.col && cellPos2.row == cellPos1.row - 1) return Direction::Top;
    return Direction::None;
}

Direction GameGrid::GetConnectionDirection(const PlacedLine& placedLine, const LineCell& lineCell,
                                           int adjacentIndex) {
    // Index 0 or less stands for the first end, with no check that it is connected, because the
    // path starts there.
    if (adjacentIndex < 1) return GetConnectionDirection(lineCell.cellPos, placedLine.EndCell1().cellPos);
    if (adjacentIndex < placedLine.Count() - 1) {
        const LineCell& next = *placedLine.lineSegments[static_cast<size_t>(adjacentIndex)];
        // A cut neighbour counts as no neighbour, so the drawn line stops short of the crossing.
        return next.isCut ? Direction::None : GetConnectionDirection(lineCell.cellPos, next.cellPos);
    }
    const LineCell& end = placedLine.EndCell2();
    // The last interior cell may not have reached the second end yet, so the link is drawn only
    // once that end is connected.
    return end.isEndConnected ? GetConnectionDirection(lineCell.cellPos, end.cellPos) : Direction::None;
}

int GameGrid::ColorIndex(int lineIndex) const {
    const int n = std::max(1, static_cast<int>(lineColors.size()));
    return ((lineIndex % n) + n) % n;
}

host::Color GameGrid::GetLineColor(int lineIndex) const {
    // ColorIndex returns 0 for an empty list, which would be out of range here, so grey is
    // returned first.
    if (lineColors.empty()) return {0.5f, 0.5f, 0.5f, 1};
    return lineColors[static_cast<size_t>(ColorIndex(lineIndex))];
}

void GameGrid::SetShowSymbols(bool on) {
    if (on == showSymbols_) return;
    showSymbols_ = on;
    // Without a level there are no lines to redraw; the stored flag is read by the next DrawLines.
    if (currentLevelData_ != nullptr) DrawLines();
}

void GameGrid::DrawLines() {
    // The views record the redraw and apply only what changed once it is done.
    for (auto& row : grid_)
        for (Cell& cell : row) cell.gridCell->BeginChanges();
    // Comes before any line is drawn, so that cells no line covers any more do not keep their old
    // look.
    ResetGridCells();
    // The active line is drawn first and skipped in the loop. Cells of other lines that it crosses
    // are marked cut, and DrawLineSegment leaves the lineCell and segments of such cells alone, so
    // the active line's stay in place.
    PlacedLine* active = ActivePlacedLine();
    if (active != nullptr) DrawLine(*active);
    for (PlacedLine& line : placedLines_)
        if (&line != active) DrawLine(line);
    for (auto& row : grid_)
        for (Cell& cell : row) cell.gridCell->EndChanges();
}

void GameGrid::DrawLine(PlacedLine& placedLine) {
    const int n = placedLine.Count();
    // The placed colour is for lines that are not being drawn and have at least one interior cell;
    // a bare pair of ends has a count of 2.
    const bool drawPlacedImages = &placedLine != ActivePlacedLine() && n > 2;
    // Each end is given the interior cell next to it, index 1 or n - 2, which are the same cell
    // when n is 3. With only the two ends there is none, and the end is drawn without an arm.
    DrawLineEndPoint(placedLine, placedLine.lineSegments.front(),
                     n >= 3 ? placedLine.lineSegments[1].get() : nullptr, drawPlacedImages);
    DrawLineEndPoint(placedLine, placedLine.lineSegments.back(),
                     n >= 3 ? placedLine.lineSegments[static_cast<size_t>(n - 2)].get() : nullptr,
                     drawPlacedImages && placedLine.EndCell2().isEndConnected);
    for (int i = 1; i <= n - 2; ++i) DrawLineSegment(placedLine, i, drawPlacedImages);
}

void GameGrid::DrawLineEndPoint(PlacedLine& placedLine, const LineCellRef& endCell,
                                const LineCell* lineSegmentCell, bool drawPlacedImages) {
    Direction d = Direction::None;
    // An arm needs a neighbour, a connected end and a neighbour that is not cut; otherwise the end
    // point stands alone.
    if (lineSegmentCell != nullptr && endCell->isEndConnected && !lineSegmentCell->isCut)
        d = GetConnectionDirection(endCell->cellPos, lineSegmentCell->cellPos);
    Cell* cell = CellAt(endCell->cellPos);
    if (cell == nullptr) return;
    cell->lineCell = endCell;
    GridCell& view = *cell->gridCell;
    view.SetLineSegment(true, d == Direction::Top, d == Direction::Bottom, d == Direction::Left,
                        d == Direction::Right);
    host::Color color = GetLineColor(placedLine.lineIndex);
    view.SetColor(color);
    if (drawPlacedImages) view.SetPlaced(color);
    // The shape comes from the same index as the colour, so lines that share a colour also share a
    // symbol.
    if (showSymbols_) view.SetSymbol(ColorIndex(placedLine.lineIndex), EndSymbol::ToneFor(color));
}

void GameGrid::DrawLineSegment(PlacedLine& placedLine, int segmentIndex, bool drawPlacedImages) {
    const LineCellRef& c = placedLine.lineSegments[static_cast<size_t>(segmentIndex)];
    Cell* cell = CellAt(c->cellPos);
    if (cell == nullptr) return;
    host::Color color = GetLineColor(placedLine.lineIndex);
    GridCell& view = *cell->gridCell;
    // A cut cell gives up its segment and its claim on the grid cell but may still get the placed
    // colour below.
    if (!c->isCut) {
        Direction e = GetConnectionDirection(placedLine, *c, segmentIndex - 1);
        Direction f = GetConnectionDirection(placedLine, *c, segmentIndex + 1);
        // The cell opens toward both its neighbours: one above and one to the right give a corner
        // with Top and Right set.
        auto either = [&](Direction d) { return e == d || f == d; };
        cell->lineCell = c;
        view.SetLineSegment(false, either(Direction::Top), either(Direction::Bottom), either(Direction::Left),
                            either(Direction::Right));
        view.SetColor(color);
    }
    if (drawPlacedImages) view.SetPlaced(color);
}

int GameGrid::NumMoves() const {
    return currentLevelSaveData_ != nullptr ? currentLevelSaveData_->numMoves : 0;
}

void GameGrid::SetNumMoves(int amount) {
    // The count lives in the save data and the text is only its display; either may be absent.
    if (currentLevelSaveData_ != nullptr) currentLevelSaveData_->numMoves = amount;
    if (moveAmountText != nullptr) moveAmountText->text = Strings::Number(amount);
}

int GameGrid::FillPercent(int filled, int toFill) {
    // A level with nothing to fill reads 0% rather than dividing by zero.
    if (toFill <= 0) return 0;
    // 100% only when every cell is filled; any fill at all shows at least 1%. Exact integer
    // arithmetic, so 7 of 100 never reads 8% through a rounding error.
    const long long hundredfold = 100LL * filled;
    // Above 99% the result is rounded down, so 199 of 200 reads 99 and only a full board reads
    // 100. Below that it is rounded up, so 1 of 300 reads 1, while 0 stays 0.
    if (hundredfold > 99LL * toFill) return static_cast<int>(hundredfold / toFill);
    return static_cast<int>((hundredfold + toFill - 1) / toFill);
}

void GameGrid::UpdateFillText() {
    int sum = 0;
    // The two ends are in lineSegments but are not blank cells, so they are left out of the count.
    for (const PlacedLine& line : placedLines_) sum += line.Count() - 2;
    if (fillAmountText != nullptr)
        fillAmountText->text = Strings::Percent(FillPercent(sum, totalBlankCells_));
}

void GameGrid::UpdateLinesText() {
    int connected = 0;
    for (const PlacedLine& line : placedLines_)
        if (line.IsConnected()) ++connected;
    if (lineAmountText != nullptr)
        lineAmountText->text = std::to_string(connected) + "/" + std::to_string(placedLines_.size());
}

std::optional<host::Vec2> GameGrid::CellScreenCenter(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(grid_.size())) return std::nullopt;
    const auto& cells = grid_[static_cast<size_t>(row)];
    // The column is checked against its own row's length, and a cell without a view is treated
    // like one off the board.
    if (col < 0 || col >= static_cast<int>(cells.size()) ||
        cells[static_cast<size_t>(col)].gridCell == nullptr)
        return std::nullopt;
    const host::RectTransform& t = cells[static_cast<size_t>(col)].gridCell->RectT();
    return t.TransformPoint(t.GetRect().Center());
}

}  // namespace Larkspur::Tanglewire
