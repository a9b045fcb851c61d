#pragma once
// The "progress" section of the script driver's state dump, as compact JSON text:
//   {"stars","hints","hint_text","active_pack","active_level_index","num_levels_till_ad",
//    "completed":{pack id:{level index:status}},"last_completed":{pack id:index},
//    "boards":[ids of the levels with an unfinished board]}
// Packs and levels come in the order the player first reached them.
#include <string>

namespace Larkspur::Tanglewire {

class GameManager;

std::string ProgressDumpJson(const GameManager& game);

}  // namespace Larkspur::Tanglewire
