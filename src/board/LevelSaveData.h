#pragma once
// The unfinished board of one level, in memory. GameManager owns it and lends it to the board,
// which replaces `placedLineSegments` with a new list on every change (never editing a stored
// list, so an undo snapshot taken from it stays as it was).
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/save/SaveValue.h"
#include "levels/CellPos.h"

namespace Larkspur::Tanglewire {

struct LevelSaveData {
    // One list per line, in line order: the line's positions from EndCell1 to EndCell2.
    // Absent until the board first stores it.
    std::optional<std::vector<std::vector<CellPos>>> placedLineSegments;
    // Lines revealed by hints, in the order used; a line hinted twice is listed twice.
    std::vector<std::int32_t> hintLineIndices;
    std::int32_t numMoves = 0;

    // The board's part of its save entry: "placed_line_segments" (each line flattened to row,
    // column, row, column, ...), "num_moves" and "hints". Its owner adds the level id.
    SaveMap Save() const;
};

}  // namespace Larkspur::Tanglewire
