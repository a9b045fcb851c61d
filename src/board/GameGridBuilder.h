#pragma once
// Builds a board inside a scene node: the GameGrid on `area`, a "grid_container" stretched over
// it that takes the pointer (an invisible image), and the cursor on a layer above the cells. The
// cell template and the line colours are the game's own. The caller sets the counters and the
// undo button, then calls Initialize().
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class GameGrid;

GameGrid* BuildGameGrid(host::Node& area);

}  // namespace Larkspur::Tanglewire
