#pragma once
// The game's own design-time values (assets/settings/Game.json): the progress rules, the
// interface motion and the board's line colours. Missing keys keep these defaults.
#include <cstdint>
#include <vector>

#include "host/math/Vec.h"

namespace Larkspur::Tanglewire {

struct GameConfig {
    std::int32_t startingHints = 5;
    std::int32_t numLevelsForGift = 25;
    std::int32_t numLevelsBetweenAds = 3;
    std::int32_t rewardHints = 3;
    float screenTransitionSeconds = 0.35f;
    float popupSeconds = 0.35f;
    std::vector<host::Color> lineColors;  // empty: the board's default palette

    static GameConfig Load();
};

}  // namespace Larkspur::Tanglewire
