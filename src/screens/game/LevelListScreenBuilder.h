#pragma once
// The level list screen's look: the pack's name under the top bar and a long scrolling list of
// level rows, each a rounded tile with the level's number and its state icon (star, check,
// lock or play).
#include "framework/lists/RecyclableListItem.h"
#include "host/scene/Template.h"
#include "levels/LevelData.h"

namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class LevelListScreen;

host::Template<RecyclableListItem<LevelData>> LevelListItemTemplate();
// Fills `root` (a node under the canvas) and adds the screen "pack_levels" to it.
LevelListScreen* BuildLevelListScreen(host::Node& root);

}  // namespace Larkspur::Tanglewire
