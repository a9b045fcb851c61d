// Hints (one line of the solution laid on the board) and the reset down to the hinted lines.
#include "board/BoardMoments.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "board/LevelSaveData.h"
#include "host/platform/Log.h"
#include "host/services/Random.h"
#include "host/ui/Button.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

void GameGrid::ShowHint() {
    if (isPointerActive_ || currentLevelData_ == nullptr) return;
    if (placedLines_.empty()) {
        host::Log::Warning("[GameGrid] A level without lines has no hint to show");
        return;
    }
    std::vector<PlacedLine*> candidates;
    // Lines still unconnected come first; only when all are connected may any line be picked,
    // which can lay a connected line again along its solution path.
    for (PlacedLine& line : placedLines_)
        if (!line.IsConnected()) candidates.push_back(&line);
    if (candidates.empty())
        for (PlacedLine& line : placedLines_) candidates.push_back(&line);
    PlacedLine& line =
        *candidates[static_cast<size_t>(host::Random::Range(0, static_cast<int>(candidates.size())))];
    const int index = line.lineIndex;

    ShowLineForHint(line);
    CheckForLineConnections();
    // ShowLineForHint has already changed the live lines, but the saved positions still hold the
    // board as it was. They must be copied for undo before being overwritten below, and the move
    // count and last changed line before they are updated.
    currentLevelData_->undoPlacedLineSegments = currentLevelSaveData_->placedLineSegments;
    currentLevelData_->undoNumMoves = NumMoves();
    currentLevelData_->undoLastChangedLineIndex = lastChangedLineIndex_;
    currentLevelSaveData_->placedLineSegments = GetPlacedLineSegmentCellPositions();
    SetUndoInteractable(true);
    lastChangedLineIndex_ = index;
    currentLevelSaveData_->hintLineIndices.push_back(index);
    DrawLines();
    SetNumMoves(NumMoves() + 1);
    // The ends are in solution order by now, so EndCell2 is where the solution path finishes.
    if (moments != nullptr) moments->OnCommitted(line.EndCell2().cellPos);
    if (CheckLevelComplete()) SendLevelCompleted();
    UpdateLinesText();
    UpdateFillText();
}

void GameGrid::ShowLineForHint(PlacedLine& lineToShow) {
    const std::vector<CellPos>& solution =
        currentLevelData_->LinePositions()[static_cast<size_t>(lineToShow.lineIndex)];
    // Leaves just the two ends, so solution index k is also the insertion index: a path of five
    // cells inserts at 1, 2 and 3 and pushes the second end to 4.
    lineToShow.Clear();
    // The player may have started from the other end; the path has to begin where the solution
    // does.
    if (!(lineToShow.EndCell1().cellPos == solution.front()))
        std::swap(lineToShow.lineSegments.front(), lineToShow.lineSegments.back());
    for (int k = 1; k + 1 < static_cast<int>(solution.size()); ++k) {
        const CellPos& p = solution[static_cast<size_t>(k)];
        // Another line in the way is cut back first. The copied reference keeps its cell alive
        // during the call even if the grid drops its own.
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
    if (isPointerActive_ || currentLevelData_ == nullptr) return;
    ClearAllLineSegments();
    ResetGridCells();
    // Hinted line numbers are used as positions in placedLines_, so each line's lineIndex must
    // match its place there.
    for (int index : currentLevelSaveData_->hintLineIndices)
        ShowLineForHint(placedLines_[static_cast<size_t>(index)]);
    currentLevelSaveData_->placedLineSegments = GetPlacedLineSegmentCellPositions();
    // Undo must not bring back lines from before the reset, so the stored state is dropped along
    // with the last changed line.
    currentLevelData_->undoPlacedLineSegments.reset();
    lastChangedLineIndex_ = -1;
    SetUndoInteractable(false);
    DrawLines();
    if (moments != nullptr) moments->Resync();
    UpdateLinesText();
    UpdateFillText();
    // Each recorded hint counts as one move, as it did when shown: after two hints the counter
    // restarts at 2.
    SetNumMoves(static_cast<int>(currentLevelSaveData_->hintLineIndices.size()));
}

}  // namespace Larkspur::Tanglewire
