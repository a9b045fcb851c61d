#pragma once
// Which level Continue on the home screen opens: the last level started, while it is still in
// progress (its unfinished board is kept); otherwise the level after the last completed one of
// the last pack played; and once that pack is done, the next playable level of the first open
// pack after it in the catalogue. Nothing before the first level start, or when every open pack
// is done.
#include <optional>

namespace Larkspur::Tanglewire {

class GameManager;
class LevelData;
class PackInfo;
class Preferences;

struct LevelChoice {
    PackInfo* pack = nullptr;
    LevelData* level = nullptr;
};

std::optional<LevelChoice> FindContinueLevel(GameManager& game, const Preferences& preferences);

}  // namespace Larkspur::Tanglewire
