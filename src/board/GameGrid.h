#pragma once
// GameGrid: the playable board. It owns the cell views (from a pool), the model of the lines the
// player draws, the pointer handling and the three counters.
//
// Life of a board: the scene sets the public fields, then GameManager calls Initialize() once and
// SetupLevel() for every level it starts. From then on pointer events, ShowHint, UndoLastMove and
// ResetBoard edit the lines; every change ends in a full redraw (DrawLines). The LevelData and
// LevelSaveData are lent by their owner and must outlive the level on the board.
//
// Line model: a PlacedLine's lineSegments run from EndCell1 (where the path starts) through the
// interior cells to EndCell2; the two end cells are made at setup and only swapped, never
// replaced. The grid's Cell::lineCell is whatever the last redraw put there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/pools/ObjectPool.h"
#include "host/math/Vec.h"
#include "host/scene/Component.h"
#include "host/scene/Template.h"
#include "host/ui/PointerEvents.h"
#include "levels/CellPos.h"

namespace host {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class BoardLoupe;
class BoardMoments;
class EndSymbol;
class GridCell;
class LevelData;
struct LevelSaveData;

class GameGrid : public host::Component,
                 public host::IPointerDownHandler,
                 public host::IPointerUpHandler,
                 public host::IInitializePotentialDragHandler,
                 public host::IBeginDragHandler,
                 public host::IDragHandler {
public:
    using Positions = std::vector<std::vector<CellPos>>;

    enum class DrawState : std::int32_t { None = 0, Active = 1, Disabled = 2 };
    // The side of a cell through which the line leaves toward a neighbour; rows grow downward.
    enum class ConnectedDirection : std::int32_t { None = 0, Top = 1, Right = 2, Bottom = 3, Left = 4 };

    class LineCell {
    public:
        LineCell(int row, int col, int lineIndex);
        CellPos cellPos;
        std::int32_t lineIndex;
        bool isEnd = false;
        bool isEndConnected = false;  // end cells only
        bool isCut = false;           // interior cells only: marked to go while another line crosses
    };
    // Shared: a grid cell may still name a cell its line has given up until the next redraw.
    using LineCellRef = std::shared_ptr<LineCell>;

    class PlacedLine {
    public:
        explicit PlacedLine(int lineIndex);
        std::int32_t lineIndex;
        std::vector<LineCellRef> lineSegments;
        // Exactly the interior cells, by position.
        std::unordered_map<CellPos, LineCellRef> lineSegmentMapping;

        LineCell& EndCell1() const { return *lineSegments.front(); }
        LineCell& EndCell2() const { return *lineSegments.back(); }
        int Count() const { return static_cast<int>(lineSegments.size()); }
        bool IsConnected() const { return EndCell1().isEndConnected && EndCell2().isEndConnected; }

        void InsertLineSegment(int index, LineCellRef lineCell);
        void RemoveLineSegmentAt(int index);
        void RemoveLineSegmentRange(int startIndex, int length);
        // Drops every interior cell and disconnects both ends.
        void Clear();
        // Whether a cell was inserted or removed since the last call.
        bool HasChanged();

    private:
        bool hasChanged_ = false;
    };

    struct Cell {
        GridCell* gridCell = nullptr;
        LineCellRef lineCell;
    };

    // Set up in the scene.
    host::RectTransform* gridContainer = nullptr;  // origin at its centre; bounds the board
    host::Template<host::Node> gridCellTemplate;
    std::vector<host::Color> lineColors{host::Color(0.5f, 0.5f, 0.5f, 1)};
    host::Image* cursorImage = nullptr;
    EndSymbol* cursorSymbol = nullptr;  // over the cursor, shown with the symbols
    host::Text* moveAmountText = nullptr;
    host::Text* lineAmountText = nullptr;
    host::Text* fillAmountText = nullptr;
    host::Button* undoButton = nullptr;  // Initialize binds its click to UndoLastMove
    BoardMoments* moments = nullptr;     // told of every set-up and commit; may be absent
    BoardLoupe* loupe = nullptr;         // reads the board while a line is drawn; may be absent

    // Makes the cell pool and binds the undo button. Once, after the fields are set.
    void Initialize();
    // Refuses (with a warning) a missing or unusable level. A saved board that does not fit the
    // level is dropped with a warning and the level starts empty.
    void SetupLevel(LevelData* levelData, LevelSaveData* levelSaveData);
    // Makes up to `most` more cells ahead, hidden in the pool, until it holds `cells`: a board that
    // is known before it starts (the daily one) then sets up without making them. True once it does.
    bool MakeCellsAhead(int cells, int most);
    // Lays one line of the solution; nothing while a line is being dragged.
    void ShowHint();
    // Clears the board down to the lines revealed by hints.
    void ResetBoard();
    void UndoLastMove();

    void OnPointerDown(host::PointerEventData& e) override;
    void OnInitializePotentialDrag(host::PointerEventData& e) override;
    void OnBeginDrag(host::PointerEventData& e) override;
    void OnDrag(host::PointerEventData& e) override;
    void OnPointerUp(host::PointerEventData& e) override;

    // Full redraw of the lines onto the cell views (also rebuilds every Cell::lineCell).
    void DrawLines();
    bool CheckLevelComplete() const;
    host::Color GetLineColor(int lineIndex) const;
    // The entry of lineColors that the line takes (also its symbol's shape).
    int ColorIndex(int lineIndex) const;
    // The colour-blind aid: a shape per colour index on every end point and on the cursor.
    bool ShowSymbols() const { return showSymbols_; }
    void SetShowSymbols(bool on);

    static bool AreCellsAdjacent(const CellPos& a, const CellPos& b);
    static ConnectedDirection GetConnectionDirection(const CellPos& cellPos1, const CellPos& cellPos2);
    static ConnectedDirection GetConnectionDirection(const PlacedLine& placedLine, const LineCell& lineCell,
                                                     int adjacentIndex);
    // The fill percentage shown for `filled` of `toFill` cells.
    static int FillPercent(int filled, int toFill);
    // Whether two saved paths differ (the same cells read backwards are no change).
    static bool CheckLineChanged(const std::vector<CellPos>& a, const std::vector<CellPos>& b);

    // Debug printers, written to the log.
    static std::string PrintLine(const std::vector<CellPos>& line);
    static std::string PrintPlacedLine(const PlacedLine& line);
    static void PrintLines(const Positions* lines);
    void PrintPlacedLines() const;

    // Read-only views of the state, for the game flow, the script driver and tests.
    PlacedLine* ActivePlacedLine() const;
    const std::vector<PlacedLine>& PlacedLines() const { return placedLines_; }
    const std::vector<std::vector<Cell>>& Grid() const { return grid_; }
    Positions GetPlacedLineSegmentCellPositions() const;
    LevelData* CurrentLevelData() const { return currentLevelData_; }
    LevelSaveData* CurrentLevelSaveData() const { return currentLevelSaveData_; }
    float CurrentCellSize() const { return currentCellSize_; }
    int TotalBlankCells() const { return totalBlankCells_; }
    bool IsPointerActive() const { return isPointerActive_; }
    // Where the drawing pointer last was (display pixels, origin bottom left) while it is down.
    std::optional<host::Vec2> PointerPosition() const {
        return isPointerActive_ ? std::optional<host::Vec2>(pointerPosition_) : std::nullopt;
    }
    DrawState GetDrawState() const { return drawState_; }
    int ActiveLineIndex() const { return activeLineIndex_; }
    int LastChangedLineIndex() const { return lastChangedLineIndex_; }
    const ObjectPool& GridCellPool() const { return gridCellPool_; }
    // Centre of a cell's view in screen pixels (origin bottom left); none off the board.
    std::optional<host::Vec2> CellScreenCenter(int row, int col) const;

private:
    // Setup
    void SetupGrid(LevelData& levelData);
    void SetupLines(LevelData& levelData);
    void CreateLineCells(const Positions& positions);
    bool SavedBoardFits(const LevelSaveData& saved) const;
    void ClearLineSegment(Cell& cell);
    void ResetGridCells();
    void ClearAllLineSegments();
    int CellKind(int row, int col) const;
    Cell* CellAt(const CellPos& p);

    // Drawing input
    void HandleNewMousePosition(host::Vec2 screen);
    bool GetCellPos(host::Vec2 screen, std::optional<CellPos>& cellPos) const;
    bool ScreenToContainer(host::Vec2 screen, host::Vec2& local) const;
    void PositionCursor(host::Vec2 screen);
    void HandleNoneDrawState(const CellPos& p);
    void HandleActiveDrawState(const CellPos& p);
    void MoveToNextCellPos(CellPos fromPos, const CellPos& toPos, int lineIndex);
    bool CanMove(const CellPos& fromPos, int rowInc, int colInc);
    void ClearUnconnectedOrShortestPath(const LineCellRef& lineCell, bool clearLineCellAlso);
    void PlayPlacedSoundIfChanged();
    void ReturnToIdle();

    // Cuts, moves and completion
    void UpdateActiveLineCuts();
    void CommitDrawing();
    void ClearLineCuts();
    void CheckForLineConnections();
    void SendLevelCompleted();
    void SetUndoInteractable(bool interactable);

    // Hints
    void ShowLineForHint(PlacedLine& lineToShow);

    // Drawing and counters
    void DrawLine(PlacedLine& placedLine);
    void DrawLineEndPoint(PlacedLine& placedLine, const LineCellRef& endCell, const LineCell* lineSegmentCell,
                          bool drawPlacedImages);
    void DrawLineSegment(PlacedLine& placedLine, int segmentIndex, bool drawPlacedImages);
    void SetNumMoves(int amount);
    void UpdateFillText();
    void UpdateLinesText();
    int NumMoves() const;

    ObjectPool gridCellPool_;
    LevelData* currentLevelData_ = nullptr;
    LevelSaveData* currentLevelSaveData_ = nullptr;
    float currentCellSize_ = 0;
    std::vector<std::vector<Cell>> grid_;
    std::vector<PlacedLine> placedLines_;
    int totalBlankCells_ = 0;
    bool isPointerActive_ = false;
    int activePointerId_ = 0;
    host::Vec2 pointerPosition_{};
    DrawState drawState_ = DrawState::None;
    int lastChangedLineIndex_ = -1;
    int activeLineIndex_ = -1;
    std::optional<CellPos> lastCellPos_;
    bool showSymbols_ = false;
};

}  // namespace Larkspur::Tanglewire
