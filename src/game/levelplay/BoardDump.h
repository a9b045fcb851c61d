#pragma once
// The "board" section of the script driver's state dump, as compact JSON text ("null" when the
// board holds no level). `eventsSinceSetup` is the number of "ActiveLevelCompleted" events the
// caller has seen since the level was set up.
#include <string>

namespace Larkspur::Tanglewire {

class GameGrid;

std::string BoardDumpJson(const GameGrid& board, int eventsSinceSetup);

}  // namespace Larkspur::Tanglewire
