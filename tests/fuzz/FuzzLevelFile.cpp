// The level file reader on any text: a file is usable or reports why not, and a usable one
// always describes a board the game can set up (at most MaxGridSide a side, rows of "cols"
// cells, every line on the grid), which the level tool reads cell for cell as the board does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/platform/Log.h"
#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "puzzle/Puzzle.h"

using Larkspur::Tanglewire::LevelData;
using Larkspur::Tanglewire::Puzzle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level(host::TextAsset::FromText("fuzz.txt", text), "fuzz_pack", 0);
    (void)level.Id();
    (void)level.DisplayName();
    if (!level.IsUsable()) return 0;
    const int rows = level.GridRows(), cols = level.GridCols();
    if (rows <= 0 || cols <= 0 || rows > LevelData::MaxGridSide || cols > LevelData::MaxGridSide)
        std::abort();
    if (level.GridCells().size() < static_cast<size_t>(rows)) std::abort();
    for (int r = 0; r < rows; ++r)
        if (level.GridCells()[static_cast<size_t>(r)].size() != static_cast<size_t>(cols)) std::abort();
    const Puzzle puzzle = Puzzle::FromLevel(level);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (puzzle.kinds[static_cast<size_t>(r * cols + c)] !=
                level.GridCells()[static_cast<size_t>(r)][static_cast<size_t>(c)])
                std::abort();
    for (const auto& line : level.LinePositions()) {
        if (line.size() < 2) std::abort();
        for (const auto& p : line)
            if (p.row < 0 || p.row >= rows || p.col < 0 || p.col >= cols) std::abort();
    }
    return 0;
}
