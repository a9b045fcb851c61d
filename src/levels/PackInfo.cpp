#include "levels/PackInfo.h"

namespace Larkspur::Tanglewire {

std::span<LevelData> PackInfo::LevelDatas() {
    if (!levelDatas_) {
        // Reserved up front: the list never grows afterwards, so every LevelData keeps its address.
        std::vector<LevelData>& list = levelDatas_.emplace();
        list.reserve(levelFiles.size());
        for (size_t i = 0; i < levelFiles.size(); ++i)
            list.emplace_back(levelFiles[i], packId, static_cast<std::int32_t>(i));
    }
    return *levelDatas_;
}

}  // namespace Larkspur::Tanglewire
