// Board set-up: the cell pool, the grid layout, the lines' end points and the saved board.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/BoardMoments.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "board/LevelSaveData.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {
// Only a starting stock: SetupGrid takes one view per cell, so a 4 by 4 board already needs 16.
constexpr int kInitialPoolSize = 9;
}

// Has to run before SetupLevel, which draws its cell views from the pool made here.
void GameGrid::Initialize() {
    if (gridContainer == nullptr) {
        host::Log::Error("[GameGrid] Initialize needs a grid container");
        return;
    }
    gridCellPool_ =
        ObjectPool(gridCellTemplate, kInitialPoolSize, &gridContainer->GetNode(), PoolBehaviour::Deactivate);
    if (undoButton != nullptr) {
        // The handler holds a Ref instead of a bare this and tests it on each click, so undo runs
        // only while it refers to a board.
        host::Ref<GameGrid> self(this);
        undoButton->onClick.Add([self] {
            if (self) self->UndoLastMove();
        });
    }
}

// Puts a level and its saved state on the board. Every check that can refuse the call comes before
// the first change, so a refused call leaves the present board as it was. Both pointers are kept
// and written through later, so the data must outlive its use here.
void GameGrid::SetupLevel(LevelData* levelData, LevelSaveData* levelSaveData) {
    if (levelData == nullptr || levelSaveData == nullptr) {
        host::Log::Error("[GameGrid] SetupLevel needs a level and its saved board");
        return;
    }
    if (!levelData->IsUsable()) {
        host::Log::Warning("[GameGrid] Level " + levelData->DisplayName() + " cannot be set up on the board");
        return;
    }
    if (gridContainer == nullptr) {
        host::Log::Error("[GameGrid] SetupLevel needs a grid container");
        return;
    }
    gridCellPool_.ReturnAllObjectsToPool();
    lastChangedLineIndex_ = -1;
    // A stroke still under way loses its line: its further moves draw nothing, and its release
    // only returns to idle.
    activeLineIndex_ = -1;
    currentLevelData_ = levelData;
    currentLevelSaveData_ = levelSaveData;
    // Runs after currentLevelData_ is set, because the check reads the new level through it. A
    // board that does not fit is replaced by empty save data, which also drops its move count and
    // hints.
    if (!SavedBoardFits(*levelSaveData)) {
        host::Log::Warning("[GameGrid] The saved board of level " + levelData->DisplayName() +
                           " does not match the level; the level starts empty");
        *levelSaveData = LevelSaveData{};
    }
    // The order is fixed: SetupLines looks up cells of the new grid, and CreateLineCells fills the
    // lines made by SetupLines.
    SetupGrid(*levelData);
    SetupLines(*levelData);
    // Without a saved board, the bare end points are stored as one, because CommitDrawing compares
    // each stroke with the saved positions.
    if (levelSaveData->placedLineSegments)
        CreateLineCells(*levelSaveData->placedLineSegments);
    else
        levelSaveData->placedLineSegments = GetPlacedLineSegmentCellPositions();
    DrawLines();
    // The undo board is kept with the level data, so a level set up again can still offer its
    // undo.
    SetUndoInteractable(levelData->undoPlacedLineSegments.has_value());
    SetNumMoves(levelSaveData->numMoves);
    UpdateFillText();
    UpdateLinesText();
    if (moments != nullptr) moments->OnLevelSetUp();
}

// Negative counts become 0 before the cast; as a size_t, -1 would turn into a huge number.
bool GameGrid::MakeCellsAhead(int cells, int most) {
    return gridCellPool_.Fill(static_cast<size_t>(std::max(cells, 0)),
                              static_cast<size_t>(std::max(most, 0)));
}

// Checks saved data against the level before other code uses it as indices. Save data without a
// board fits, provided its hint indices do.
bool GameGrid::SavedBoardFits(const LevelSaveData& saved) const {
    const Positions& solution = currentLevelData_->LinePositions();
    int lines = static_cast<int>(solution.size());
    for (int index : saved.hintLineIndices)
        if (index < 0 || index >= lines) return false;
    if (!saved.placedLineSegments) return true;
    const Positions& board = *saved.placedLineSegments;
    if (board.size() != solution.size()) return false;
    int rows = currentLevelData_->GridRows(), cols = currentLevelData_->GridCols();
    // One flag per cell, stored row after row: with 5 columns, (2,3) is at 2 * 5 + 3 = 13.
    std::vector<bool> claimed(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (size_t i = 0; i < board.size(); ++i) {
        const std::vector<CellPos>& path = board[i];
        const CellPos& a = solution[i].front();
        const CellPos& b = solution[i].back();
        // Tested before front and back are read below, which an empty path does not have.
        if (path.size() < 2) return false;
        // Either direction is valid, since a line is stored starting from the end it was drawn
        // from.
        bool ends = (path.front() == a && path.back() == b) || (path.front() == b && path.back() == a);
        if (!ends) return false;
        for (const CellPos& p : path) {
            // The range test must precede the flag lookup, which has no check of its own.
            if (p.row < 0 || p.row >= rows || p.col < 0 || p.col >= cols) return false;
            const size_t at =
                static_cast<size_t>(p.row) * static_cast<size_t>(cols) + static_cast<size_t>(p.col);
            // A cell may be used once on the whole board, so this rejects both crossing lines and
            // a line that meets itself.
            if (claimed[at]) return false;
            claimed[at] = true;
        }
    }
    return true;
}

// Lays out square cells as large as the container allows, centred in it. A 500 by 800 container
// with 5 columns and 6 rows gives min(100, 133.3) = 100, so the board covers 500 by 600.
void GameGrid::SetupGrid(LevelData& levelData) {
    const int rows = levelData.GridRows(), cols = levelData.GridCols();
    const host::Vec2 size = gridContainer->Size();
    const float s = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    currentCellSize_ = s;
    const float boardWidth = s * static_cast<float>(cols), boardHeight = s * static_cast<float>(rows);
    if (cursorImage != nullptr && cursorImage->GetNode().Parent() != nullptr) {
        // The cursor's layer (which clips it) covers exactly the cells.
        host::RectTransform& layer = cursorImage->GetNode().Parent()->Transform();
        layer.Place({0.5f, 0.5f}, {0.5f, 0.5f}, gridContainer->anchoredPosition, {boardWidth, boardHeight});
    }
    grid_.clear();
    grid_.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<Cell>& row = grid_.emplace_back();
        row.reserve(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            GridCell* view = gridCellPool_.GetObject<GridCell>();
            // Stops with the grid only partly built. CellAt returns null for the cells that were
            // not made.
            if (view == nullptr) {
                host::Log::Error("[GameGrid] The cell template has no GridCell");
                return;
            }
            host::RectTransform& t = view->RectT();
            host::Vec2 own = t.Size();
            // Scaling by the longer side keeps a template that is not square inside its cell.
            float k = s / std::max(own.x, own.y);
            t.localScale = {k, k, 1};
            t.anchorMin = t.anchorMax = {0.5f, 0.5f};
            // Positions are cell centres measured from the middle of the board, with row 0 on top.
            // In the 500 by 600 example, cell (0,0) lands at (-200, 250). GetCellPos does the
            // reverse and has to change together with this.
            t.anchoredPosition = {s * static_cast<float>(c) - boardWidth / 2 + s / 2,
                                  boardHeight / 2 - s * static_cast<float>(r) - s / 2};
            auto blankAt = [&](int rr, int cc) { return CellKind(rr, cc) == 2; };
            // The edge of the board counts as blank. Testing it first also keeps CellKind from
            // being asked for a row or column outside the level.
            bool top = r == 0 || blankAt(r - 1, c);
            bool bottom = r == rows - 1 || blankAt(r + 1, c);
            bool left = c == 0 || blankAt(r, c - 1);
            bool right = c == cols - 1 || blankAt(r, c + 1);
            int kind = CellKind(r, c);
            view->Setup(kind == 2, kind == 1, top, bottom, left, right);
            Cell& cell = row.emplace_back();
            cell.gridCell = view;
            // A view from the pool may still show line pieces from its last use.
            ClearLineSegment(cell);
        }
    }
}

// Gives each line its two end points and nothing between them. A line's place in placedLines_
// equals its index, which other methods rely on when they look lines up by lineIndex.
void GameGrid::SetupLines(LevelData& levelData) {
    placedLines_.clear();
    totalBlankCells_ = 0;
    const Positions& solution = levelData.LinePositions();
    placedLines_.reserve(solution.size());
    const std::vector<int32_t>& hinted = currentLevelSaveData_->hintLineIndices;
    for (size_t i = 0; i < solution.size(); ++i) {
        const std::vector<CellPos>& path = solution[i];
        int index = static_cast<int>(i);
        auto first = std::make_shared<LineCell>(path.front().row, path.front().col, index);
        auto last = std::make_shared<LineCell>(path.back().row, path.back().col, index);
        first->isEnd = last->isEnd = true;
        PlacedLine& line = placedLines_.emplace_back(index);
        line.lineSegments.push_back(first);
        line.lineSegments.push_back(last);
        // The end points are already there, so a solution of 6 cells adds 4 to the total left to
        // draw.
        totalBlankCells_ += static_cast<int>(path.size()) - 2;
        bool shown = std::find(hinted.begin(), hinted.end(), index) != hinted.end();
        // CellAt gives null here if SetupGrid stopped early.
        for (const CellPos& end : {path.front(), path.back()})
            if (Cell* cell = CellAt(end)) cell->gridCell->SetHint(shown);
    }
}

// Rebuilds the lines from stored positions, for both a saved board and an undo. The lines must
// already exist, in the same number.
void GameGrid::CreateLineCells(const Positions& positions) {
    if (positions.size() != placedLines_.size()) {
        host::Log::Error("[GameGrid] A board of " + std::to_string(positions.size()) +
                         " lines cannot be laid on " + std::to_string(placedLines_.size()) + " lines");
        return;
    }
    for (size_t i = 0; i < placedLines_.size(); ++i) {
        PlacedLine& line = placedLines_[i];
        const std::vector<CellPos>& q = positions[i];
        line.Clear();
        if (q.empty()) continue;
        // Clear leaves the two end points, and they are swapped if the stored path starts at the
        // other one.
        if (!(line.EndCell1().cellPos == q.front())) std::swap(line.lineSegments[0], line.lineSegments[1]);
        // Only the middle cells are inserted. For a path of 5 these are indices 1 to 3, and the
        // far end moves along to 4.
        for (int k = 1; k + 1 < static_cast<int>(q.size()); ++k)
            line.InsertLineSegment(
                k, std::make_shared<LineCell>(q[static_cast<size_t>(k)].row, q[static_cast<size_t>(k)].col,
                                              line.lineIndex));
        int n = line.Count();
        line.EndCell1().isEndConnected = n > 2;
        // The connection is not stored but worked out again: the last middle cell must touch the
        // far end.
        line.EndCell2().isEndConnected =
            n >= 3 &&
            AreCellsAdjacent(line.EndCell2().cellPos, line.lineSegments[static_cast<size_t>(n - 2)]->cellPos);
    }
}

// Each path runs from front to back and includes both end points, even if the far one is not
// reached. A line with nothing drawn therefore gives two positions.
GameGrid::Positions GameGrid::GetPlacedLineSegmentCellPositions() const {
    Positions out;
    out.reserve(placedLines_.size());
    for (const PlacedLine& line : placedLines_) {
        std::vector<CellPos>& path = out.emplace_back();
        path.reserve(line.lineSegments.size());
        for (const LineCellRef& cell : line.lineSegments) path.push_back(cell->cellPos);
    }
    return out;
}

void GameGrid::ClearLineSegment(Cell& cell) {
    cell.lineCell.reset();
    cell.gridCell->ClearLineSegment();
}

// Empties the grid's cells but not placedLines_; ClearAllLineSegments works on the lines.
void GameGrid::ResetGridCells() {
    for (auto& row : grid_)
        for (Cell& cell : row) ClearLineSegment(cell);
}

void GameGrid::ClearAllLineSegments() {
    for (PlacedLine& line : placedLines_) line.Clear();
}

// Exactly one step along one axis: a diagonal neighbour gives 2 and the same cell 0.
bool GameGrid::AreCellsAdjacent(const CellPos& a, const CellPos& b) {
    int dr = std::abs(a.row - b.row), dc = std::abs(a.col - b.col);
    return dr + dc == 1;
}

// Needs a level and a position inside it, as nothing is checked here. Kind 0 can be drawn on, 1 is
// shown as a block and 2 as blank.
int GameGrid::CellKind(int row, int col) const {
    return currentLevelData_->GridCells()[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Bounds come from the grid as built, not from the level, so null also covers cells not yet made.
// The pointer holds until SetupGrid rebuilds the grid.
GameGrid::Cell* GameGrid::CellAt(const CellPos& p) {
    if (p.row < 0 || p.row >= static_cast<int>(grid_.size())) return nullptr;
    auto& row = grid_[static_cast<size_t>(p.row)];
    if (p.col < 0 || p.col >= static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<size_t>(p.col)];
}

// Returns null when no line is active, so callers have to test it. The cast lets a const method
// hand out a line that can be changed; the pointer is good until SetupLines rebuilds placedLines_.
GameGrid::PlacedLine* GameGrid::ActivePlacedLine() const {
    if (activeLineIndex_ < 0 || activeLineIndex_ >= static_cast<int>(placedLines_.size())) return nullptr;
    return const_cast<PlacedLine*>(&placedLines_[static_cast<size_t>(activeLineIndex_)]);
}

}  // namespace Larkspur::Tanglewire
