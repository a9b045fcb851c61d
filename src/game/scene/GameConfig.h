#pragma once
// The game's own design-time values (assets/settings/Game.json): the progress rules, the
// interface motion, the board's line colours and the store pages of Rate us and More games.
// Missing keys keep these defaults.
#include <cstdint>
#include <string>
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
    std::vector<host::Color> lineColors;                               // empty: the board's default palette
    std::string rateUsUrl = "https://larkspur.games/tanglewire/rate";  // the game's own store page
    std::string moreGamesUrl = "https://larkspur.games/games";         // the publisher's page

    static GameConfig Load();
};

}  // namespace Larkspur::Tanglewire
