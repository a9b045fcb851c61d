/*
 * Packs an unfinished board into a save map, with each line's path of cells as one flat list of
 * integers.
 */
#include "board/LevelSaveData.h"

namespace Larkspur::Tanglewire {

SaveMap LevelSaveData::Save() const {
    SaveList lines;
    // A board that has not stored its lines yet still writes the key, with an empty list.
    if (placedLineSegments) {
        lines.reserve(placedLineSegments->size());
        for (const std::vector<CellPos>& path : *placedLineSegments) {
            std::vector<std::int32_t> flat;
            flat.reserve(path.size() * 2);
            for (const CellPos& p : path) {
                flat.push_back(p.row);
                flat.push_back(p.col);
            }
            lines.emplace_back(flat);
        }
    }
    return SaveMap{
        {"placed_line_segments", std::move(lines)}, {"num_moves", numMoves}, {"hints", hintLineIndices}};
}

}  // namespace Larkspur::Tanglewire
