/*
 * Builds boards from levels or from finished solutions, and checks boards and solutions against
 * the rules. Building checks nothing, so a caller asks for the board's problem afterwards; the
 * solution check relies on a board that has passed. Each check returns the first fault it meets as
 * text, and an empty string means none was found. Colours are numbered by their place in the list
 * of ends, and a solution's paths must follow that order.
 */
#include "puzzle/Puzzle.h"

#include <cstdlib>

#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {
// Row and column count from 0: cell 7 on a board 5 wide is "(1,2)". Colour and line numbers in the
// messages count from 1.
std::string CellName(const Puzzle& puzzle, int cell) {
    std::string name = std::to_string(cell / puzzle.cols);
    name.insert(name.begin(), '(');
    return name + "," + std::to_string(cell % puzzle.cols) + ")";
}
}  // namespace

Puzzle Puzzle::FromLevel(const LevelData& level) {
    Puzzle puzzle;
    puzzle.rows = level.GridRows();
    puzzle.cols = level.GridCols();
    for (const auto& row : level.GridCells()) puzzle.kinds.insert(puzzle.kinds.end(), row.begin(), row.end());
    // Cells the level leaves out at the end become normal ones, and surplus cells are dropped, so
    // there is a kind for every index.
    puzzle.kinds.resize(static_cast<size_t>(puzzle.CellCount()), 0);
    for (const auto& line : level.LinePositions()) {
        // An empty line has no front or back to read. Skipping it also means that later lines move
        // down one colour number.
        if (line.empty()) continue;
        puzzle.ends.emplace_back(line.front().row * puzzle.cols + line.front().col,
                                 line.back().row * puzzle.cols + line.back().col);
    }
    return puzzle;
}

// Every path must hold at least one cell, since its front and back are read unchecked.
Puzzle Puzzle::FromSolution(int rows, int cols, std::vector<std::int32_t> kinds, const Solution& solution) {
    Puzzle puzzle{rows, cols, std::move(kinds), {}};
    for (const Path& path : solution) puzzle.ends.emplace_back(path.front(), path.back());
    return puzzle;
}

std::string Puzzle::Problem() const {
    if (rows <= 0 || cols <= 0) return "the board is empty";
    // Must pass before the loop below, where IsOpen indexes kinds without a bounds check.
    if (kinds.size() != static_cast<size_t>(CellCount())) return "the cell kinds do not fill the board";
    if (ends.empty()) return "there are no end points";
    if (ends.size() > static_cast<size_t>(MaxColours))
        return "more than " + std::to_string(MaxColours) + " colours";
    std::vector<bool> taken(static_cast<size_t>(CellCount()), false);
    for (size_t colour = 0; colour < ends.size(); ++colour) {
        for (int cell : {ends[colour].first, ends[colour].second}) {
            if (cell < 0 || cell >= CellCount())
                return "an end point of colour " + std::to_string(colour + 1) + " is off the board";
            if (!IsOpen(cell))
                return "the end point at " + CellName(*this, cell) + " is not on a normal cell";
            // Also catches a colour whose two ends are the same cell, as a level line of a single
            // position gives.
            if (taken[static_cast<size_t>(cell)]) return "two end points share " + CellName(*this, cell);
            taken[static_cast<size_t>(cell)] = true;
        }
    }
    return {};
}

std::string Puzzle::SizeProblem(int rows, int cols) {
    if (rows <= MaxSide && cols <= MaxSide) return {};
    return "the board is " + std::to_string(cols) + " x " + std::to_string(rows) +
           " cells, larger than the largest of " + std::to_string(MaxSide) + " x " + std::to_string(MaxSide);
}

std::vector<int> ColourGrid(const Puzzle& puzzle, const Solution& solution) {
    std::vector<int> colours(static_cast<size_t>(puzzle.CellCount()), -1);
    // Where paths overlap the later colour wins, and cells off the board are passed over, so a
    // faulty solution can still be drawn.
    for (size_t colour = 0; colour < solution.size(); ++colour)
        for (int cell : solution[colour])
            if (cell >= 0 && cell < puzzle.CellCount())
                colours[static_cast<size_t>(cell)] = static_cast<int>(colour);
    return colours;
}

std::string SolutionProblem(const Puzzle& puzzle, const Solution& solution) {
    if (solution.size() != puzzle.ends.size()) return "the solution has a different number of lines";
    std::vector<bool> covered(static_cast<size_t>(puzzle.CellCount()), false);
    for (size_t colour = 0; colour < solution.size(); ++colour) {
        const Path& path = solution[colour];
        // The size test comes first because an empty path has no front. Direction counts: a path
        // running from second end to first is refused.
        if (path.size() < 2 || path.front() != puzzle.ends[colour].first ||
            path.back() != puzzle.ends[colour].second)
            return "line " + std::to_string(colour + 1) + " does not join its end points";
        for (size_t k = 0; k < path.size(); ++k) {
            int cell = path[k];
            if (cell < 0 || cell >= puzzle.CellCount() || !puzzle.IsOpen(cell))
                return "line " + std::to_string(colour + 1) + " leaves the normal cells";
            if (covered[static_cast<size_t>(cell)])
                return "the cell " + CellName(puzzle, cell) + " is covered twice";
            covered[static_cast<size_t>(cell)] = true;
            if (k > 0) {
                int prev = path[k - 1];
                // Rows and columns are compared apart because neighbouring indices need not touch:
                // on a board 5 wide, cells 4 and 5 differ by 1 row and 4 columns, a distance of 5.
                if (std::abs(prev / puzzle.cols - cell / puzzle.cols) +
                        std::abs(prev % puzzle.cols - cell % puzzle.cols) !=
                    1)
                    return "line " + std::to_string(colour + 1) + " jumps from " + CellName(puzzle, prev) +
                           " to " + CellName(puzzle, cell);
            }
        }
    }
    // Gaps can only be told once every path has been marked.
    for (int cell = 0; cell < puzzle.CellCount(); ++cell)
        if (puzzle.IsOpen(cell) && !covered[static_cast<size_t>(cell)])
            return "the cell " + CellName(puzzle, cell) + " is left empty";
    return {};
}

}  // namespace Larkspur::Tanglewire
