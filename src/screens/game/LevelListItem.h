#pragma once
// LevelListItem: one row of the level list, showing the level's number and exactly one of four
// icons: star earned, completed, locked or playable; a locked level's number is in the lock's
// grey and its row makes no click sound. The number's tile turns green once the level is
// finished, so a starred row reads as finished too. Rows are pooled by the list and bound to another level
// whenever they scroll into view.
#include "framework/lists/RecyclableListItem.h"
#include "levels/LevelData.h"

namespace host {
class Image;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class LevelListItem : public RecyclableListItem<LevelData> {
public:
    // Set up with the scene.
    host::Text* levelNumberText = nullptr;
    host::Image* starIcon = nullptr;
    host::Image* completeIcon = nullptr;
    host::Image* lockedIcon = nullptr;
    host::Image* playIcon = nullptr;
    // The tile behind the number; optional.
    host::Image* numberBadge = nullptr;

    void Initialize(LevelData& levelData) override;
    // Also names the row "level_<number>", so scripts can find it.
    void Setup(LevelData& levelData) override;
    void Removed() override;

private:
    void HideAllIcons();
    void SetEarnedStar();
    void SetCompleted();
    void SetLocked();
    void SetPlayable();
};

}  // namespace Larkspur::Tanglewire
