// Cuts of crossed lines, the commit on release, move counting, undo and the completion test.
#include <algorithm>
#include <any>

#include "board/BoardMoments.h"
#include "board/GameGrid.h"
#include "board/LevelSaveData.h"
#include "framework/events/GameEventManager.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

// Marks which middle cells of the other lines would be lost if the finger were lifted now. Nothing
// is removed here; ClearLineCuts does that on release.
void GameGrid::UpdateActiveLineCuts() {
    PlacedLine* active = ActivePlacedLine();
    if (active == nullptr) return;
    for (PlacedLine& line : placedLines_) {
        if (&line == active) continue;
        const int n = line.Count();
        // Marks are rebuilt from scratch each step, so a line heals once the finger leaves it.
        int first = -1, last = -1;
        // End points are skipped on both sides, as they cannot be cut. Only the first and last
        // crossing matter for the choice below.
        for (int j = 1; j <= n - 2; ++j) {
            if (active->lineSegmentMapping.count(line.lineSegments[static_cast<size_t>(j)]->cellPos) == 0)
                continue;
            if (first < 0) first = j;
            last = j;
        }
        int from = 0, to = -1;  // the range of indices to cut, empty by default
        if (first >= 0) {
            const bool connected = line.EndCell2().isEndConnected;
            // An unfinished line loses everything from the crossing to its loose head. A finished
            // one loses its shorter side: with n = 8, a crossing at 2 cuts 1 to 2 and keeps 3 to
            // 6, while one at 5 cuts 5 to 6.
            if (first == last) {
                if (connected && first < n / 2)
                    from = 1, to = first;
                else
                    from = first, to = n - 2;
            } else {
                // With several crossings, everything between them goes too. For a finished line
                // with n = 10 and crossings at 2 and 4, 2 < 5 cuts 1 to 4 and keeps 5 to 8.
                if (connected && first < n - 1 - last)
                    from = 1, to = last;
                else
                    from = first, to = n - 2;
            }
        }
        // Writes every middle cell, so the empty default range also wipes old marks.
        for (int j = 1; j <= n - 2; ++j)
            line.lineSegments[static_cast<size_t>(j)]->isCut = j >= from && j <= to;
    }
}

// Makes the finished stroke part of the saved board. It needs a valid activeLineIndex_ and a saved
// board to compare with; SetupLevel provides the latter.
void GameGrid::CommitDrawing() {
    // Copied now because ReturnToIdle resets lastCellPos_ before the moments object is told about
    // it.
    const std::optional<CellPos> lastCell = lastCellPos_;
    // Cut cells must be gone before the snapshot, or the saved lines would still cross.
    ClearLineCuts();
    Positions current = GetPlacedLineSegmentCellPositions();
    const Positions& old = *currentLevelSaveData_->placedLineSegments;
    const auto index = static_cast<size_t>(activeLineIndex_);
    // Only the drawn line is compared, but the snapshot stored on a change holds all lines,
    // including those it cut.
    if (CheckLineChanged(old[index], current[index])) {
        // The old board is copied out before the save data is overwritten, since old is a
        // reference into it.
        currentLevelData_->undoPlacedLineSegments = old;
        currentLevelData_->undoNumMoves = NumMoves();
        currentLevelData_->undoLastChangedLineIndex = lastChangedLineIndex_;
        currentLevelSaveData_->placedLineSegments = std::move(current);
        SetUndoInteractable(true);
        if (lastChangedLineIndex_ != activeLineIndex_) SetNumMoves(NumMoves() + 1);
        lastChangedLineIndex_ = activeLineIndex_;
    }
    CheckForLineConnections();
    ReturnToIdle();
    DrawLines();
    // Before the completion event, so the celebration starts under the popup that event opens.
    if (moments != nullptr) moments->OnCommitted(lastCell);
    if (CheckLevelComplete()) SendLevelCompleted();
    UpdateLinesText();
    UpdateFillText();
}

// Removes the marked cells from the other lines and repairs their direction, so that the kept part
// again starts at the front.
void GameGrid::ClearLineCuts() {
    PlacedLine* active = ActivePlacedLine();
    for (PlacedLine& line : placedLines_) {
        if (&line == active) continue;
        bool removed = false, removedFirst = false;
        // The index advances only past kept cells, because a removal shifts the next one into
        // place.
        for (int j = 1; j < line.Count() - 1;) {
            if (line.lineSegments[static_cast<size_t>(j)]->isCut) {
                removed = true;
                removedFirst = removedFirst || j == 1;
                line.RemoveLineSegmentAt(j);
            } else {
                ++j;
            }
        }
        if (!removed) continue;
        // Only the two end points are left, so neither is connected. This test comes first because
        // the whole middle may have gone, including index 1.
        if (line.Count() <= 2) {
            line.EndCell1().isEndConnected = false;
            line.EndCell2().isEndConnected = false;
        } else if (removedFirst) {
            // The kept part hangs on the far end point, which becomes the start of the path.
            line.EndCell1().isEndConnected = false;
            // For example, A x y z B losing x becomes A y z B and, reversed, B z y A: y is the
            // head and A the end still to be reached. The flag is cleared before this, while A is
            // still at the front.
            std::reverse(line.lineSegments.begin(), line.lineSegments.end());
        } else {
            line.EndCell2().isEndConnected = false;
        }
    }
}

// A path and its reverse count as equal. Redrawing the same cells from the other end therefore
// costs no move and leaves the undo board alone.
bool GameGrid::CheckLineChanged(const std::vector<CellPos>& a, const std::vector<CellPos>& b) {
    if (a.size() != b.size()) return true;
    if (std::equal(a.begin(), a.end(), b.begin())) return false;
    if (std::equal(a.rbegin(), a.rend(), b.begin())) return false;
    return true;
}

// Finishes lines whose head stops next to the far end even though the pointer did not enter it. It
// only sets flags; two neighbouring end points with nothing between them are not joined here.
void GameGrid::CheckForLineConnections() {
    for (PlacedLine& line : placedLines_) {
        const int n = line.Count();
        if (n > 2 &&
            AreCellsAdjacent(line.lineSegments[static_cast<size_t>(n - 2)]->cellPos, line.EndCell2().cellPos))
            line.EndCell2().isEndConnected = true;
    }
}

// Joining all the lines is not enough: every cell of kind 0 must hold a line cell too. Other kinds
// are skipped.
bool GameGrid::CheckLevelComplete() const {
    if (currentLevelData_ == nullptr) return false;
    for (const PlacedLine& line : placedLines_)
        if (!line.IsConnected()) return false;
    for (size_t r = 0; r < grid_.size(); ++r)
        for (size_t c = 0; c < grid_[r].size(); ++c)
            if (CellKind(static_cast<int>(r), static_cast<int>(c)) == 0 && !grid_[r][c].lineCell)
                return false;
    return true;
}

void GameGrid::SendLevelCompleted() {
    GameEventManager* events = GameEventManager::Instance();
    if (events == nullptr) return;
    // The move count travels in a std::any as an int, and a receiver has to cast it to exactly
    // that type.
    events->SendEvent(GameEventManager::EventId_ActiveLevelCompleted,
                      {std::any(static_cast<int>(NumMoves()))});
}

// Goes back one step only, and not during a stroke, whose active line would be replaced under the
// pointer.
void GameGrid::UndoLastMove() {
    if (isPointerActive_ || currentLevelData_ == nullptr || !currentLevelData_->undoPlacedLineSegments)
        return;
    // The lines are rebuilt first, because the next statement moves the positions away.
    CreateLineCells(*currentLevelData_->undoPlacedLineSegments);
    currentLevelSaveData_->placedLineSegments = std::move(currentLevelData_->undoPlacedLineSegments);
    // Moving from an optional does not empty it, so it is reset here. Otherwise a second undo
    // would pass the test above.
    currentLevelData_->undoPlacedLineSegments.reset();
    SetUndoInteractable(false);
    SetNumMoves(currentLevelData_->undoNumMoves);
    // Restored along with the move count, so the next stroke is counted as it would have been
    // before the undone move.
    lastChangedLineIndex_ = currentLevelData_->undoLastChangedLineIndex;
    DrawLines();
    if (moments != nullptr) moments->Resync();
    UpdateLinesText();
    UpdateFillText();
}

void GameGrid::SetUndoInteractable(bool interactable) {
    if (undoButton != nullptr) undoButton->interactable = interactable;
}

std::string GameGrid::PrintLine(const std::vector<CellPos>& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) out += ", ";
        out += line[i].ToString();
    }
    return out;
}

std::string GameGrid::PrintPlacedLine(const PlacedLine& line) {
    std::vector<CellPos> positions;
    for (const LineCellRef& cell : line.lineSegments) positions.push_back(cell->cellPos);
    return PrintLine(positions);
}

// Collects all lines into a single log message, one row for each; a null board logs nothing.
void GameGrid::PrintLines(const Positions* lines) {
    if (lines == nullptr) return;
    std::string out = "Cell positions";
    for (size_t i = 0; i < lines->size(); ++i)
        out += "\n" + std::to_string(i) + " : " + PrintLine((*lines)[i]);
    host::Log::Info(out);
}

void GameGrid::PrintPlacedLines() const {
    std::string out = "placed Lines";
    for (size_t i = 0; i < placedLines_.size(); ++i)
        out += "\n" + std::to_string(i) + " : " + PrintPlacedLine(placedLines_[i]);
    host::Log::Info(out);
}

}  // namespace Larkspur::Tanglewire
