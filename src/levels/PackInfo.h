#pragma once
// PackInfo: one pack of levels in play order. Its LevelData objects are made on the first read of
// LevelDatas() (one small object per level, no file read) and then live as long as the pack, so
// what a level keeps (its parsed content, its undo snapshot) survives leaving and re-entering.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "levels/PackUnlockType.h"

namespace Larkspur::Tanglewire {

class PackInfo {
public:
    PackInfo() = default;
    PackInfo(const PackInfo&) = delete;
    PackInfo& operator=(const PackInfo&) = delete;
    PackInfo(PackInfo&&) = default;
    PackInfo& operator=(PackInfo&&) = default;

    // Unique over the catalogue; keys the pack's save records, so it holds no '"' or '\'.
    std::string packId;
    std::string packName;
    std::string packDescription;
    PackUnlockType unlockType = PackUnlockType::None;
    // Stars needed when unlockType is Stars.
    std::int32_t unlockStarsAmount = 0;
    // The pack's level files in play order; the position is the level's index.
    std::vector<host::TextAsset> levelFiles;

    // The same list and the same objects on every read.
    std::span<LevelData> LevelDatas();
    bool HasLevelDats() const { return levelDatas_.has_value(); }

private:
    std::optional<std::vector<LevelData>> levelDatas_;
};

}  // namespace Larkspur::Tanglewire
