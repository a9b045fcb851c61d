#pragma once
// Board outlines and obstacles for shaped levels: blank cells carve the outline, blocks sit inside
// it as stones the lines must go around. Kinds as in level files (0 normal, 1 block, 2 blank).
#include <cstdint>
#include <string_view>
#include <vector>

#include "puzzle/Random.h"

namespace Larkspur::Tanglewire {

// The shapes by name: "square" (no holes), "ring", "cross", "octagon", "stones".
bool IsShapeName(std::string_view name);
// The kinds of a rows x cols board of that shape; stones are placed from `random`.
std::vector<std::int32_t> ShapeKinds(std::string_view name, int rows, int cols, PuzzleRandom& random);

}  // namespace Larkspur::Tanglewire
