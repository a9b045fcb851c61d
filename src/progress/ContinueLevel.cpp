#include "progress/ContinueLevel.h"

#include <vector>

#include "levels/LevelData.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"

namespace Larkspur::Tanglewire {

namespace {

// The level after the pack's furthest completed one, when it exists and is open.
LevelData* NextPlayable(GameManager& game, PackInfo& pack) {
    if (game.IsPackLocked(pack)) return nullptr;
    const std::int32_t* last = game.PackLastCompletedLevel().Find(pack.packId);
    const int next = last != nullptr ? *last + 1 : 0;
    auto levels = pack.LevelDatas();
    if (next < 0 || next >= static_cast<int>(levels.size())) return nullptr;
    LevelData& level = levels[static_cast<size_t>(next)];
    return game.IsLevelLocked(level) ? nullptr : &level;
}

}  // namespace

std::optional<LevelChoice> FindContinueLevel(GameManager& game, const Preferences& preferences) {
    if (preferences.LastPackId().empty()) return std::nullopt;
    std::vector<PackInfo*> packs;  // catalogue order
    for (BundleInfo& bundle : game.BundleInfos())
        for (PackInfo& pack : bundle.packInfos) packs.push_back(&pack);
    size_t at = 0;
    while (at < packs.size() && packs[at]->packId != preferences.LastPackId()) ++at;
    if (at == packs.size()) return std::nullopt;  // a pack no longer shipped

    PackInfo& lastPack = *packs[at];
    auto levels = lastPack.LevelDatas();
    const std::int32_t index = preferences.LastLevelIndex();
    if (index >= 0 && index < static_cast<std::int32_t>(levels.size())) {
        LevelData& level = levels[static_cast<size_t>(index)];
        // A started level keeps its board in the record until it is completed.
        if (level.Id() && game.LevelSaveDatas().Find(*level.Id()) != nullptr)
            return LevelChoice{&lastPack, &level};
    }
    for (size_t i = at; i < packs.size(); ++i)
        if (LevelData* next = NextPlayable(game, *packs[i])) return LevelChoice{packs[i], next};
    return std::nullopt;
}

}  // namespace Larkspur::Tanglewire
