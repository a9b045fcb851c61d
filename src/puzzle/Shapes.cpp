/*
 * Builds the grid of cell kinds for a named shape, starting from a board of normal cells and
 * overwriting some of them. The outlines follow from the board's size alone, while the stones also
 * depend on the state of the generator passed in.
 */
#include "puzzle/Shapes.h"

#include <algorithm>
#include <array>

namespace Larkspur::Tanglewire {

namespace {
// Each name but "square" has a branch in ShapeKinds. A name without one yields a board of normal
// cells, so a new shape needs both.
constexpr std::array<std::string_view, 5> Names = {"square", "ring", "cross", "octagon", "stones"};
constexpr std::int32_t BlockKind = 1;
constexpr std::int32_t BlankKind = 2;
}  // namespace

bool IsShapeName(std::string_view name) {
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

std::vector<std::int32_t> ShapeKinds(std::string_view name, int rows, int cols, PuzzleRandom& random) {
    std::vector<std::int32_t> kinds(static_cast<size_t>(rows * cols), 0);
    auto at = [&](int r, int c) -> std::int32_t& { return kinds[static_cast<size_t>(r * cols + c)]; };
    const int side = std::min(rows, cols);
    if (name == "ring") {
        // A hole in the middle a third of the board across.
        const int h = std::max(2, side / 3);
        // On a 9 by 12 board h is 3, so the hole starts at row 3 and column 4.
        const int top = (rows - h) / 2;
        const int left = (cols - h) / 2;
        for (int r = top; r < top + h; ++r)
            for (int c = left; c < left + h; ++c) at(r, c) = BlankKind;
    } else if (name == "cross") {
        const int k = std::max(2, side / 4);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if ((r < k || r >= rows - k) && (c < k || c >= cols - k)) at(r, c) = BlankKind;
    } else if (name == "octagon") {
        // With 9 by 9 cells k is 3, and each corner loses a triangle of 3 + 2 + 1 cells.
        const int k = std::max(2, side / 3);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (std::min(r, rows - 1 - r) + std::min(c, cols - 1 - c) < k) at(r, c) = BlankKind;
    } else if (name == "stones") {
        // Single stones, none touching another (diagonals included), so no pocket is cut off.
        const int want = std::max(3, rows * cols / 14);
        int placed = 0;
        // The cap ends the loop on boards too small or crowded to take every stone; fewer are then
        // placed.
        for (int tries = 0; placed < want && tries < 1000; ++tries) {
            // Row before column: swapping the draws would change the board a seed gives.
            const int r = static_cast<int>(random.Below(static_cast<std::uint32_t>(rows)));
            const int c = static_cast<int>(random.Below(static_cast<std::uint32_t>(cols)));
            bool free = true;
            for (int rr = std::max(0, r - 1); rr <= std::min(rows - 1, r + 1); ++rr)
                for (int cc = std::max(0, c - 1); cc <= std::min(cols - 1, c + 1); ++cc)
                    free = free && at(rr, cc) == 0;
            if (!free) continue;
            at(r, c) = BlockKind;
            ++placed;
        }
    }
    return kinds;
}

}  // namespace Larkspur::Tanglewire
