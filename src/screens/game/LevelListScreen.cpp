#include "screens/game/LevelListScreen.h"

#include <span>
#include <utility>

#include "framework/events/GameEventManager.h"
#include "host/platform/Log.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"

namespace Larkspur::Tanglewire {

namespace {

// Where a player picks up a pack: the level they last started in it, when this was the last
// pack they played; otherwise its first unsolved level; the top once every level is solved.
int RowToOpenAt(PackInfo& pack) {
    const Preferences* preferences = Preferences::Instance();
    std::span<LevelData> levels = pack.LevelDatas();
    if (preferences != nullptr && preferences->LastPackId() == pack.packId &&
        preferences->LastLevelIndex() >= 0 && std::cmp_less(preferences->LastLevelIndex(), levels.size()))
        return preferences->LastLevelIndex();
    const GameManager* game = GameManager::Instance();
    if (game == nullptr) return 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (!game->IsLevelCompleted(levels[i])) return static_cast<int>(i);
    return 0;
}

// The row of the level last on the board, when it belongs to `pack`; -1 otherwise.
int ActiveRowIn(const PackInfo& pack) {
    const GameManager* game = GameManager::Instance();
    const LevelData* active = game != nullptr ? game->ActiveLevelData() : nullptr;
    if (active == nullptr || active->PackId() != pack.packId) return -1;
    return active->LevelIndex();
}

}  // namespace

void LevelListScreen::Initialize() {
    Screen::Initialize();
    if (GameEventManager* events = GameEventManager::Instance()) {
        events->RegisterEventHandler(GameEventManager::EventId_PackSelected,
                                     EventHandler(this, &LevelListScreen::OnPackSelected));
        registered_ = true;
    }
}

// The event manager may already be gone at shutdown, hence the Exists check before Instance is
// used. Clearing registered_ keeps a second call from unregistering again.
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
    if (!levelListHandler) return;
    levelListHandler->Refresh();
    // After a run of "next level" the level just played may have left the view: bring it back.
    const int played = back && currentPackInfo != nullptr ? ActiveRowIn(*currentPackInfo) : -1;
    if (played >= 0 && levelListHandler->ItemAt(played) == nullptr) levelListHandler->ScrollToRow(played);
}

void LevelListScreen::OnPackSelected(const std::string&, const std::vector<std::any>& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type
    // must match exactly: a sender that passes a const PackInfo* is ignored.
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
        OpenAtPlayersPlace(packInfo);
        return;
    }
    levelListHandler = std::make_unique<RecyclableListHandler<LevelData>>(
        packInfo.LevelDatas(), levelListItemTemplate, levelListContainer, levelListScrollView);
    levelListHandler->OnListItemClicked = [this](LevelData& levelData) { OnLevelListItemClicked(levelData); };
    levelListHandler->Setup();
    OpenAtPlayersPlace(packInfo);
}

void LevelListScreen::OpenAtPlayersPlace(PackInfo& packInfo) {
    // The list has just been filled from the top, where row 0 already is.
    if (const int row = RowToOpenAt(packInfo); row > 0) levelListHandler->ScrollToRow(row);
}

void LevelListScreen::OnLevelListItemClicked(LevelData& levelData) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || currentPackInfo == nullptr) return;
    if (game->IsLevelLocked(levelData)) return;
    game->StartLevel(currentPackInfo, &levelData);
}

}  // namespace Larkspur::Tanglewire
