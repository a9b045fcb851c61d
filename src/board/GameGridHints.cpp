// Hints (one line of the solution laid on the board) and the reset down to the hinted lines.
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "board/LevelSaveData.h"
#include "host/platform/Log.h"
#include "host/services/Random.h"
#include "host/ui/Button.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

void GameGrid::ShowHint() {
    if (isPointerActive || currentLevelData == nullptr) return;
    if (placedLines.empty()) {
        host::Log::Warning("[GameGrid] A level without lines has no hint to show");
        return;
    }
    std::vector<PlacedLine*> candidates;
    for (PlacedLine& line : placedLines)
        if (!line.IsConnected()) candidates.push_back(&line);
    if (candidates.empty())
        for (PlacedLine& line : placedLines) candidates.push_back(&line);
    PlacedLine& line =
        *candidates[static_cast<size_t>(host::Random::Range(0, static_cast<int>(candidates.size())))];
    const int index = line.lineIndex;

    ShowLineForHint(line);
    CheckForLineConnections();
    currentLevelData->undoPlacedLineSegments = currentLevelSaveData->placedLineSegments;
    currentLevelData->undoNumMoves = NumMoves();
    currentLevelData->undoLastChangedLineIndex = lastChangedLineIndex;
    currentLevelSaveData->placedLineSegments = GetPlacedLineSegmentCellPositions();
    SetUndoInteractable(true);
    lastChangedLineIndex = index;
    currentLevelSaveData->hintLineIndices.push_back(index);
    DrawLines();
    SetNumMoves(NumMoves() + 1);
    if (CheckLevelComplete()) SendLevelCompleted();
    UpdateLinesText();
    UpdateFillText();
}

void GameGrid::ShowLineForHint(PlacedLine& lineToShow) {
    const std::vector<CellPos>& solution =
        currentLevelData->LinePositions()[static_cast<size_t>(lineToShow.lineIndex)];
    lineToShow.Clear();
    if (!(lineToShow.EndCell1().cellPos == solution.front()))
        std::swap(lineToShow.lineSegments.front(), lineToShow.lineSegments.back());
    for (int k = 1; k + 1 < static_cast<int>(solution.size()); ++k) {
        const CellPos& p = solution[static_cast<size_t>(k)];
        if (Cell* cell = CellAt(p);
            cell != nullptr && cell->lineCell && cell->lineCell->lineIndex != lineToShow.lineIndex)
            ClearUnconnectedOrShortestPath(LineCellRef(cell->lineCell), true);
        lineToShow.InsertLineSegment(k, std::make_shared<LineCell>(p.row, p.col, lineToShow.lineIndex));
    }
    lineToShow.EndCell1().isEndConnected = true;
    lineToShow.EndCell2().isEndConnected = true;
    for (const LineCellRef& end : {lineToShow.lineSegments.front(), lineToShow.lineSegments.back()})
        if (Cell* cell = CellAt(end->cellPos)) cell->gridCell->SetHint(true);
}

void GameGrid::ResetBoard() {
    if (isPointerActive || currentLevelData == nullptr) return;
    ClearAllLineSegments();
    ResetGridCells();
    for (int index : currentLevelSaveData->hintLineIndices)
        ShowLineForHint(placedLines[static_cast<size_t>(index)]);
    currentLevelSaveData->placedLineSegments = GetPlacedLineSegmentCellPositions();
    currentLevelData->undoPlacedLineSegments.reset();
    lastChangedLineIndex = -1;
    SetUndoInteractable(false);
    DrawLines();
    UpdateLinesText();
    UpdateFillText();
    SetNumMoves(static_cast<int>(currentLevelSaveData->hintLineIndices.size()));
}

}  // namespace Larkspur::Tanglewire
