#pragma once
// LevelData: one level of a pack. It turns its level file into the id, the grid and the solution
// lines lazily: the text is read on first need (and the file reference dropped), the id and the
// body are each parsed at most once. Creating one touches no file.
//
// A level file is the id (everything before the first line feed, untrimmed) and then one JSON
// object with "rows", "cols", "cells" (row 0 first) and "line_coords" (flat row, col, row, col...
// per line, in colour order).
//
// A file that does not describe a board (unreadable, no line feed, broken JSON, an empty grid,
// fewer rows of "cells" than "rows" or one not "cols" long, a line with fewer than two positions
// or off the grid, end points not on distinct normal cells) has a FileProblem(), and IsUsable() is then
// false, with one error line naming the level; the board and the level list ask before they use
// a level.
//
// Lives as long as its pack (the whole run) and is shared by reference, never copied.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/Resources.h"
#include "levels/CellPos.h"

namespace Larkspur::Tanglewire {

class LevelData {
public:
    enum CellKind : std::int32_t { Normal = 0, Block = 1, Blank = 2 };
    // The largest board the game shows, in cells a side: at 40 a cell is still about 25 px wide on
    // a phone held upright. (A 300 x 300 board would take seconds and gigabytes to set up.)
    static constexpr std::int32_t MaxGridSide = 40;

    LevelData(host::TextAsset levelFile, std::string packId, std::int32_t levelIndex);
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;
    LevelData(LevelData&&) = default;
    LevelData& operator=(LevelData&&) = default;

    // The board's one-step undo snapshot, in memory only; owned by the board.
    std::optional<std::vector<std::vector<CellPos>>> undoPlacedLineSegments;
    std::int32_t undoNumMoves = 0;
    std::int32_t undoLastChangedLineIndex = 0;

    // Absent when the file has nothing before its first line feed (or no line feed at all).
    const std::optional<std::string>& Id() const;
    std::int32_t GridRows() const;
    std::int32_t GridCols() const;
    // Cell kinds, indexed [row][col].
    const std::vector<std::vector<std::int32_t>>& GridCells() const;
    // Line i (colour i) from one end point to the other, in path order.
    const std::vector<std::vector<CellPos>>& LinePositions() const;

    const std::string& PackId() const { return packId_; }
    std::int32_t LevelIndex() const { return levelIndex_; }

    // Why the file does not describe a board; empty when it does. Logs nothing: the level tool
    // reads files with this too.
    std::string FileProblem() const;
    // Whether the level can be set up on the board (no FileProblem, no side over MaxGridSide);
    // logs why not, once.
    bool IsUsable() const;
    // "<number> of pack <pack id> (<file>)", for log lines.
    std::string DisplayName() const;

private:
    // The lazy state changes on first read; to callers a LevelData reads the same every time.
    const std::string& LevelFileText() const;
    void ParseLevelId() const;
    void ParseLevelFile() const;

    mutable std::optional<host::TextAsset> levelFile_;
    std::string levelFileName_;
    mutable std::optional<std::string> levelFileText_;
    mutable bool isIdParsed_ = false;
    mutable bool isFileParsed_ = false;
    mutable std::optional<std::string> id_;
    mutable std::int32_t gridRows_ = 0;
    mutable std::int32_t gridCols_ = 0;
    mutable std::vector<std::vector<std::int32_t>> gridCells_;
    mutable std::vector<std::vector<CellPos>> linePositions_;
    // Why the body could not be read, found while parsing.
    mutable std::string parseProblem_;
    mutable std::optional<bool> isUsable_;
    std::string packId_;
    std::int32_t levelIndex_;
};

}  // namespace Larkspur::Tanglewire
