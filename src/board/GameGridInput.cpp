// Line drawing with the pointer: the drawing state machine, the head walk and truncation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/BoardTheme.h"
#include "board/EndSymbol.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "framework/sound/SoundManager.h"
#include "host/scene/Node.h"
#include "host/ui/Image.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

// The first pointer down owns the drawing until its release, so a second finger is ignored.
// HandleNewMousePosition picks the line under the pointer; the cursor setup after it depends on
// activeLineIndex_ having been set there.
void GameGrid::OnPointerDown(host::PointerEventData& e) {
    if (isPointerActive_) return;
    isPointerActive_ = true;
    activePointerId_ = e.pointerId;
    pointerPosition_ = e.position;
    HandleNewMousePosition(e.position);
    // A press on a cell without a line leaves activeLineIndex_ at -1, and the cursor is not
    // switched on.
    if (activeLineIndex_ != -1 && cursorImage != nullptr) {
        cursorImage->color = GetLineColor(activeLineIndex_).WithAlpha(BoardTheme::kCursorAlpha);
        const float diameter = BoardTheme::kCursorDiameter * currentCellSize_;
        cursorImage->Transform().sizeDelta = {diameter, diameter};
        if (cursorSymbol != nullptr) {
            cursorSymbol->SetShape(ColorIndex(activeLineIndex_));
            cursorSymbol->color = EndSymbol::ToneFor(GetLineColor(activeLineIndex_));
            cursorSymbol->SetEnabled(showSymbols_);
        }
        cursorImage->GetNode().SetActive(true);
        PositionCursor(e.position);
    }
    PlayPlacedSoundIfChanged();
}

void GameGrid::OnInitializePotentialDrag(host::PointerEventData& e) {
    // Every move after the press is a step of the drawing, however small.
    e.dragThreshold = 0;
}

void GameGrid::OnBeginDrag(host::PointerEventData&) {}

void GameGrid::OnDrag(host::PointerEventData& e) {
    // Moves of other pointers are dropped; mixing them in would make the walk jump between two
    // fingers.
    if (!isPointerActive_ || e.pointerId != activePointerId_) return;
    pointerPosition_ = e.position;
    HandleNewMousePosition(e.position);
    UpdateFillText();
    PositionCursor(e.position);
    PlayPlacedSoundIfChanged();
}

void GameGrid::OnPointerUp(host::PointerEventData& e) {
    // While a drawing runs, only its own pointer may end it. With no drawing running, the release
    // goes on and resets the state.
    if (isPointerActive_ && e.pointerId != activePointerId_) return;
    if (cursorImage != nullptr) cursorImage->GetNode().SetActive(false);
    // Nothing was drawn: the press missed every line, or SetupLevel cleared the active line during
    // the stroke. CommitDrawing needs a valid index, so this case must turn off here.
    if (!isPointerActive_ || activeLineIndex_ == -1) {
        ReturnToIdle();
        return;
    }
    CommitDrawing();
}

// Besides ending the stroke, this forgets the last cell. Otherwise a new press on that cell would
// be taken for a repeat by HandleNewMousePosition and would start nothing.
void GameGrid::ReturnToIdle() {
    drawState_ = DrawState::None;
    isPointerActive_ = false;
    activeLineIndex_ = -1;
    lastCellPos_.reset();
}

void GameGrid::PlayPlacedSoundIfChanged() {
    PlacedLine* line = ActivePlacedLine();
    if (line == nullptr || !line->HasChanged()) return;
    if (SoundManager::Exists()) SoundManager::Instance()->Play("tile-placed");
}

// Turns pointer positions into steps, one for each newly entered cell. A position off the board
// takes no step but still redraws. In the Disabled state, after a press on an empty cell, moves
// over other cells do nothing until the release.
void GameGrid::HandleNewMousePosition(host::Vec2 screen) {
    std::optional<CellPos> p;
    if (GetCellPos(screen, p)) {
        if (lastCellPos_ && *lastCellPos_ == *p) return;
        lastCellPos_ = p;
        if (drawState_ == DrawState::Active) {
            // The line moves first, because UpdateActiveLineCuts compares the other lines with the
            // cells the active line holds now.
            HandleActiveDrawState(*p);
            UpdateActiveLineCuts();
        } else if (drawState_ == DrawState::None) {
            HandleNoneDrawState(*p);
        }
    }
    DrawLines();
}

// The converted point is measured from the container's pivot. Taking off the rect's centre makes
// it relative to the middle of the board, whatever the pivot is.
bool GameGrid::ScreenToContainer(host::Vec2 screen, host::Vec2& local) const {
    if (gridContainer == nullptr) return false;
    host::Vec2 pivotLocal;
    if (!gridContainer->ScreenPointToLocalPoint(screen, pivotLocal)) return false;
    local = pivotLocal - gridContainer->GetRect().Center();
    return true;
}

// Returns false and leaves cellPos untouched when there is no level, no cell size or no cell under
// the point.
bool GameGrid::GetCellPos(host::Vec2 screen, std::optional<CellPos>& cellPos) const {
    host::Vec2 local;
    if (currentLevelData_ == nullptr || currentCellSize_ <= 0 || !ScreenToContainer(screen, local))
        return false;
    const int rows = currentLevelData_->GridRows(), cols = currentLevelData_->GridCols();
    // Local y grows upwards while rows count downwards, hence the minus sign. With 5 rows of size
    // 100, y = 120 gives -1.2 + 2.5 = 1.3, so row 1. Rounding with floor matters at the edge: -0.3
    // becomes -1 and is rejected, where a plain cast would give row 0.
    int row = static_cast<int>(std::floor(-local.y / currentCellSize_ + static_cast<float>(rows) * 0.5f));
    int col = static_cast<int>(std::floor(local.x / currentCellSize_ + static_cast<float>(cols) * 0.5f));
    if (row < 0 || row >= rows || col < 0 || col >= cols) return false;
    cellPos.emplace(row, col);
    return true;
}

void GameGrid::PositionCursor(host::Vec2 screen) {
    host::Vec2 local;
    if (cursorImage == nullptr || !ScreenToContainer(screen, local)) return;
    // The cursor may live on its own layer; it is placed in the container's frame all the same.
    host::Vec2 world = gridContainer->TransformPoint(local + gridContainer->GetRect().Center());
    cursorImage->Transform().SetPosition(world);
}

// Decides what a press starts. An end point restarts its line from there, a middle cell resumes
// the line from that cell, and a cell without a line disables the stroke.
void GameGrid::HandleNoneDrawState(const CellPos& p) {
    Cell* cell = CellAt(p);
    LineCellRef lc = cell != nullptr ? cell->lineCell : nullptr;
    if (!lc) {
        drawState_ = DrawState::Disabled;
        return;
    }
    drawState_ = DrawState::Active;
    activeLineIndex_ = lc->lineIndex;
    PlacedLine* line = ActivePlacedLine();
    if (line == nullptr) return;
    if (!lc->isEnd) {
        ClearUnconnectedOrShortestPath(lc, false);
        return;
    }
    // Everything between the two end points goes: with five cells, the three at indices 1 to 3.
    if (line->Count() >= 3) line->RemoveLineSegmentRange(1, line->Count() - 2);
    // Drawing runs from front to back, so the pressed end point must be at the front. Only the two
    // ends are left here, so a swap is enough.
    if (line->lineSegments.front() != lc) std::swap(line->lineSegments.front(), line->lineSegments.back());
    line->EndCell1().isEndConnected = true;
    line->EndCell2().isEndConnected = false;
}

// Extends or shortens the active line towards the cell just entered. The far end point stays last
// in lineSegments even while it is not reached, so the moving head is the element before it. With
// only the two ends left, the head is the front end point itself.
void GameGrid::HandleActiveDrawState(const CellPos& p) {
    PlacedLine* line = ActivePlacedLine();
    // A level set up under the finger leaves no line to follow.
    if (line == nullptr) return;
    Cell* cell = CellAt(p);
    LineCellRef lc = cell != nullptr ? cell->lineCell : nullptr;
    // Going back onto the line's own path shortens it to that cell. The far end is excepted, since
    // entering it is how the line gets finished.
    if (lc && lc->lineIndex == activeLineIndex_ && lc != line->lineSegments.back()) {
        // Cleared before the call so that ClearUnconnectedOrShortestPath does not reverse the line
        // and the path keeps its starting end.
        line->EndCell2().isEndConnected = false;
        ClearUnconnectedOrShortestPath(lc, false);
        return;
    }
    const LineCellRef& head = line->lineSegments[line->lineSegments.size() - 2];
    MoveToNextCellPos(head->cellPos, p, activeLineIndex_);
    // The head is looked up again because the walk may have added or removed cells.
    const CellPos& newHead = line->lineSegments[line->lineSegments.size() - 2]->cellPos;
    // The walk cannot enter an end point, so a finished line is one whose head stands next to the
    // far end while the pointer is on it.
    line->EndCell2().isEndConnected = p == line->EndCell2().cellPos && AreCellsAdjacent(newHead, p);
}

// Fills in the cells between head and pointer, since a fast move can skip several. It steps along
// the longer distance, and along the columns on a tie: from (0,0) to (2,3) it visits (0,1), (0,2),
// (1,2), (1,3), (2,3). If that way is closed it tries the other axis, and if both are closed it
// stops short.
void GameGrid::MoveToNextCellPos(CellPos fromPos, const CellPos& toPos, int lineIndex) {
    PlacedLine* line = ActivePlacedLine();
    if (line == nullptr) return;
    while (!(fromPos == toPos)) {
        int dr = toPos.row - fromPos.row, dc = toPos.col - fromPos.col;
        int sr = dr > 0 ? 1 : -1, sc = dc > 0 ? 1 : -1;
        bool canRow = dr != 0 && CanMove(fromPos, sr, 0);
        bool canCol = dc != 0 && CanMove(fromPos, 0, sc);
        CellPos next = fromPos;
        if (canRow && (std::abs(dr) > std::abs(dc) || !canCol))
            next = CellPos(fromPos.row + sr, fromPos.col);
        else if (canCol)
            next = CellPos(fromPos.row, fromPos.col + sc);
        else
            return;
        // CanMove has already ruled out positions off the grid, so this pointer is not null.
        Cell* cell = CellAt(next);
        // Running into its own path cuts off the loop instead of adding the cell twice.
        if (cell->lineCell && cell->lineCell->lineIndex == lineIndex) {
            ClearUnconnectedOrShortestPath(cell->lineCell, false);
        } else {
            // The new cell goes in front of the far end point: index 2 in a line of three cells.
            line->InsertLineSegment(line->Count() - 1,
                                    std::make_shared<LineCell>(next.row, next.col, lineIndex));
        }
        fromPos = line->lineSegments[line->lineSegments.size() - 2]->cellPos;
    }
}

// Off-grid cells, cells of a kind other than 0 and end points are closed. Middle cells of other
// lines are open; crossing them is settled by UpdateActiveLineCuts. The null test must come first,
// because CellKind does not check its indices.
bool GameGrid::CanMove(const CellPos& fromPos, int rowInc, int colInc) {
    CellPos target(fromPos.row + rowInc, fromPos.col + colInc);
    Cell* cell = CellAt(target);
    if (cell == nullptr || CellKind(target.row, target.col) != 0) return false;
    return !cell->lineCell || !cell->lineCell->isEnd;
}

// Shortens a line so that the given cell becomes its head, or the cell before it when
// clearLineCellAlso is set. The cells from the front up to there stay, and so does the far end
// point.
void GameGrid::ClearUnconnectedOrShortestPath(const LineCellRef& lineCell, bool clearLineCellAlso) {
    if (!lineCell || lineCell->lineIndex < 0 || lineCell->lineIndex >= static_cast<int>(placedLines_.size()))
        return;
    PlacedLine& line = placedLines_[static_cast<size_t>(lineCell->lineIndex)];
    int n = line.Count();
    int i = 0;
    for (int k = 0; k < n; ++k) {
        if (line.lineSegments[static_cast<size_t>(k)] == lineCell) {
            i = k;
            break;
        }
    }
    // A finished line can be resumed from either end, so the longer part is kept. With 7 cells and
    // index 2, 2 < 3 reverses the line, the index becomes 4 and only the cell at 5 is removed.
    if (line.EndCell2().isEndConnected && i < n / 2) {
        std::reverse(line.lineSegments.begin(), line.lineSegments.end());
        i = n - 1 - i;
    }
    // This has to follow the reversal, which changes which end point is the far one.
    line.EndCell2().isEndConnected = false;
    if (!clearLineCellAlso) ++i;
    // End cells are never removed, even when asked for a cell that is not on the line.
    i = std::max(i, 1);
    // The index stays put because each removal moves the next cell into its place. The grid's own
    // reference is dropped first, while the cell's position can still be read from the line.
    while (i < line.Count() - 1) {
        if (Cell* cell = CellAt(line.lineSegments[static_cast<size_t>(i)]->cellPos)) cell->lineCell.reset();
        line.RemoveLineSegmentAt(i);
    }
}

}  // namespace Larkspur::Tanglewire
