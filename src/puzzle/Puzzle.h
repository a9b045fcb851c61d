#pragma once
// Puzzle: a board as the solver sees it. Cells are flat indices row * cols + col; a colour is a
// pair of end points that one line must join. Every normal cell must be covered by exactly one
// line; blocks and blank cells (and any other kind) are never entered.
//
// A Solution holds, per colour, the path from its first end point to its second.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::Tanglewire {

class LevelData;

using Path = std::vector<int>;
using Solution = std::vector<Path>;

struct Puzzle {
    // The solver keeps a colour set per cell in a fixed mask: one 64-bit word up to 64 colours,
    // wider ones beyond.
    static constexpr int MaxColours = 256;
    // The widest and tallest board the level tool reads (the game shows at most 40 x 40).
    static constexpr int MaxSide = 256;

    int rows = 0;
    int cols = 0;
    // Cell kinds as in level files: 0 normal, 1 block, 2 blank.
    std::vector<std::int32_t> kinds;
    std::vector<std::pair<int, int>> ends;

    int CellCount() const { return rows * cols; }
    bool IsOpen(int cell) const { return kinds[static_cast<size_t>(cell)] == 0; }

    // The board's ends and kinds from a level; its solution lines give the end points.
    static Puzzle FromLevel(const LevelData& level);
    // A board of the given kinds whose end points are the ends of the solution's paths.
    static Puzzle FromSolution(int rows, int cols, std::vector<std::int32_t> kinds, const Solution& solution);

    // Why the board cannot be posed at all (sizes, end points off the board, on closed or shared
    // cells, too many colours); empty when it is well formed.
    std::string Problem() const;
    // Why the level tool does not take a board of this size (a side over MaxSide); its readers
    // ask before they build one.
    static std::string SizeProblem(int rows, int cols);
};

// Why the solution does not solve the board (a gap, a crossing, a jump, a wrong end); empty when it does.
std::string SolutionProblem(const Puzzle& puzzle, const Solution& solution);

// The colour of every cell under the solution, -1 where no line runs.
std::vector<int> ColourGrid(const Puzzle& puzzle, const Solution& solution);

}  // namespace Larkspur::Tanglewire
