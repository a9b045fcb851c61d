#pragma once
// Random covers of a board's normal cells by vertex-disjoint paths: the raw boards the generator
// cuts levels from. A cover starts as a snake through the rows, is shuffled by backbite moves
// (a path end steps onto a neighbour and the path is rewired there, possibly taking over the tail
// of another path), and is cut into the wanted number of lines.
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/Puzzle.h"
#include "puzzle/Random.h"

namespace Larkspur::Tanglewire {

// `lines` paths of at least `minLength` cells covering every normal cell; none when the board
// cannot be covered that way (isolated cells, too few cells for so many lines).
std::optional<Solution> RandomCover(int rows, int cols, const std::vector<std::int32_t>& kinds, int lines,
                                    PuzzleRandom& random, int minLength = 3);

// Whether two stretches of one path run side by side across a 2 x 2 square such that swapping
// the pair of links gives another path between the same ends: such a board has a second
// solution for certain.
bool HasSwappableSquare(const Puzzle& puzzle, const Solution& solution);

}  // namespace Larkspur::Tanglewire
