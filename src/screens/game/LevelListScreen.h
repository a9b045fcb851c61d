#pragma once
// LevelListScreen ("pack_levels"): the levels of the pack chosen on the bundle screen, in a
// recycling list with one row per level. It learns the pack from "PackSelected", which arrives
// before the screen is shown; the same pack again keeps the list and its scroll position, and
// another pack opens at the player's place in it (the level last started there, or the first
// unsolved one). A tap on a level that is not locked starts it.
#include <memory>

#include "framework/lists/RecyclableListHandler.h"
#include "framework/navigation/Screen.h"
#include "levels/LevelData.h"

namespace host {
class ScrollRect;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class PackInfo;

class LevelListScreen : public Screen {
public:
    // Set up with the scene.
    host::Template<RecyclableListItem<LevelData>> levelListItemTemplate;
    host::RectTransform* levelListContainer = nullptr;
    host::ScrollRect* levelListScrollView = nullptr;
    host::Text* packNameText = nullptr;

    // The pack listed now; none until the first "PackSelected".
    PackInfo* currentPackInfo = nullptr;
    // Made for the first pack and reused for every later one.
    std::unique_ptr<RecyclableListHandler<LevelData>> levelListHandler;

    void Initialize() override;
    // Also brings the rows in view up to date, whatever way the player came back, and back from
    // the game brings the level last played into view when it has scrolled out.
    void Show(bool back, bool immediate) override;

protected:
    void OnDestroy() override;

private:
    void OnPackSelected(const std::string& eventId, const std::vector<std::any>& data);
    void UpdateList(PackInfo& packInfo);
    void OpenAtPlayersPlace(PackInfo& packInfo);
    void OnLevelListItemClicked(LevelData& levelData);

    bool registered_ = false;
};

}  // namespace Larkspur::Tanglewire
