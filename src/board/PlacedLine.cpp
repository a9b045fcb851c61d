// The line model: line cells and placed lines.
#include "board/GameGrid.h"

namespace Larkspur::Tanglewire {

GameGrid::LineCell::LineCell(int row, int col, int lineIndex_) : cellPos(row, col), lineIndex(lineIndex_) {}

GameGrid::PlacedLine::PlacedLine(int lineIndex_) : lineIndex(lineIndex_) {}

void GameGrid::PlacedLine::InsertLineSegment(int index, LineCellRef lineCell) {
    hasChanged_ = true;
    // Copied first, because the reference is moved into the mapping below.
    CellPos pos = lineCell->cellPos;
    lineSegments.insert(lineSegments.begin() + index, lineCell);
    lineSegmentMapping.insert_or_assign(pos, std::move(lineCell));
}

void GameGrid::PlacedLine::RemoveLineSegmentAt(int index) {
    hasChanged_ = true;
    // The mapping goes first: its key is read from the list entry that the next line erases.
    lineSegmentMapping.erase(lineSegments[static_cast<size_t>(index)]->cellPos);
    lineSegments.erase(lineSegments.begin() + index);
}

void GameGrid::PlacedLine::RemoveLineSegmentRange(int startIndex, int length) {
    // Later cells shift down after each removal, so the index stays put. A length beyond the end
    // stops at the last cell.
    for (int k = 0; k < length && startIndex < Count(); ++k) RemoveLineSegmentAt(startIndex);
}

void GameGrid::PlacedLine::Clear() {
    // Keeps both end cells: of 5 cells, indices 1 to 3 go.
    if (Count() > 2) RemoveLineSegmentRange(1, Count() - 2);
    EndCell1().isEndConnected = false;
    EndCell2().isEndConnected = false;
}

// Reading resets the flag, so a second call without a change between returns false.
bool GameGrid::PlacedLine::HasChanged() {
    bool changed = hasChanged_;
    hasChanged_ = false;
    return changed;
}

}  // namespace Larkspur::Tanglewire
