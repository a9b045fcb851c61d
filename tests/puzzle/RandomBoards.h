#pragma once
// Random small boards for the solvers' agreement tests.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "puzzle/Puzzle.h"
#include "puzzle/Random.h"

namespace puzzletest {

using Larkspur::Tanglewire::Puzzle;
using Larkspur::Tanglewire::PuzzleRandom;

// The sizes a random board is drawn from: some cells closed (blank cells too when asked), and end
// points for a number of colours on open cells.
struct BoardDraw {
    int minRows, maxRows, minCols, maxCols;
    std::uint32_t closedPercent;
    bool blanksToo;
    int minColours, maxColours;
};

// Tiny boards with blocks and blank cells, up to three colours: brute force settles them at once.
constexpr BoardDraw TinyBoards{2, 4, 2, 5, 15, true, 1, 3};
// A little bigger (single columns too) and often open: areas with several chain ends around them,
// holes and repeated states all occur.
constexpr BoardDraw OpenBoards{3, 5, 1, 6, 6, false, 2, 5};

inline Puzzle RandomBoard(PuzzleRandom& random, const BoardDraw& draw = TinyBoards) {
    Puzzle p;
    p.rows = random.Between(draw.minRows, draw.maxRows);
    p.cols = random.Between(draw.minCols, draw.maxCols);
    p.kinds.assign(static_cast<size_t>(p.CellCount()), 0);
    for (auto& kind : p.kinds)
        if (random.Below(100) < draw.closedPercent)
            kind = draw.blanksToo ? static_cast<int>(1 + random.Below(2)) : 1;
    std::vector<int> open;
    for (int i = 0; i < p.CellCount(); ++i)
        if (p.IsOpen(i)) open.push_back(i);
    const int colours =
        std::min(static_cast<int>(open.size()) / 2, random.Between(draw.minColours, draw.maxColours));
    for (int c = 0; c < colours; ++c) {
        int picks[2];
        for (int& pick : picks) {
            const size_t k = random.Below(static_cast<std::uint32_t>(open.size()));
            pick = open[k];
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        }
        p.ends.emplace_back(picks[0], picks[1]);
    }
    return p;
}

}  // namespace puzzletest
