#include "screens/game/LevelListScreen.h"

#include "framework/events/GameEventManager.h"
#include "host/platform/Log.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

void LevelListScreen::Initialize() {
    Screen::Initialize();
    if (GameEventManager* events = GameEventManager::Instance()) {
        events->RegisterEventHandler(GameEventManager::EventId_PackSelected,
                                     EventHandler(this, &LevelListScreen::OnPackSelected));
        registered_ = true;
    }
}

void LevelListScreen::OnDestroy() {
    if (registered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_PackSelected, EventHandler(this, &LevelListScreen::OnPackSelected));
    registered_ = false;
    Screen::OnDestroy();
}

void LevelListScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    // Leaving the game straight for the bundle screen and picking the same pack again skips
    // the rebuild, so the rows in view are refreshed on every showing.
    if (levelListHandler) levelListHandler->Refresh();
}

void LevelListScreen::OnPackSelected(const std::string&, const std::vector<std::any>& data) {
    PackInfo* const* pack = data.empty() ? nullptr : std::any_cast<PackInfo*>(&data[0]);
    if (pack == nullptr || *pack == nullptr) return;
    if (*pack == currentPackInfo) return;
    UpdateList(**pack);
}

void LevelListScreen::UpdateList(PackInfo& packInfo) {
    currentPackInfo = &packInfo;
    if (packNameText != nullptr) packNameText->text = packInfo.packName;
    if (levelListHandler) {
        levelListHandler->UpdateDataObjects(packInfo.LevelDatas());
        return;
    }
    levelListHandler = std::make_unique<RecyclableListHandler<LevelData>>(
        packInfo.LevelDatas(), levelListItemTemplate, levelListContainer, levelListScrollView);
    levelListHandler->OnListItemClicked = [this](LevelData& levelData) { OnLevelListItemClicked(levelData); };
    levelListHandler->Setup();
}

void LevelListScreen::OnLevelListItemClicked(LevelData& levelData) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || currentPackInfo == nullptr) return;
    if (game->IsLevelLocked(levelData)) return;
    game->StartLevel(currentPackInfo, &levelData);
}

}  // namespace Larkspur::Tanglewire
