// Level flow: start-up, starting levels, hints, the completion sequence, locks and the buttons.
#include "progress/GameManager.h"

#include <algorithm>

#include "ads/MobileAdsManager.h"
#include "board/GameGrid.h"
#include "framework/events/GameEventManager.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/SoundManager.h"
#include "host/platform/Log.h"
#include "host/scene/Ref.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "progress/DailyLevel.h"

namespace Larkspur::Tanglewire {

// The order of the steps matters. The maps are emptied before LoadSave fills them, because Add
// refuses a key that is already there, and startingStars is applied after the load so that it
// replaces the saved count instead of being overwritten by it.
void GameManager::OnSingletonAwake() {
    if (numLevelsForGift < 1) {
        // The gift rule and the popup's gift progress both divide by it.
        host::Log::Warning("[GameManager] numLevelsForGift must be at least 1, not " +
                           std::to_string(numLevelsForGift) + "; using 1");
        numLevelsForGift = 1;
    }
    if (GameEventManager* events = GameEventManager::Instance()) {
        events->RegisterEventHandler(GameEventManager::EventId_ActiveLevelCompleted,
                                     EventHandler(this, &GameManager::OnActiveLevelComplete));
        // Remembered so that OnDestroy takes back only a handler that was really registered.
        isEventHandlerRegistered_ = true;
    }
    if (SaveManager* saves = SaveManager::Instance()) saves->Register(this);
    packNumStarsEarned_.Clear();
    packLastCompletedLevel_.Clear();
    packLevelStatuses_.Clear();
    levelSaveDatas_.Clear();
    // Without a usable record the maps stay empty and just these two counters need a value from
    // the scene settings.
    if (!LoadSave()) {
        hintAmount_ = startingHints;
        numLevelsTillAd_ = numLevelsBetweenAds;
    }
    if (gameGrid != nullptr)
        gameGrid->Initialize();
    else
        host::Log::Error("[GameManager] No board is set up; levels cannot be played");
    if (startingStars > 0) starAmount_ = startingStars;

    // The callbacks hold a host::Ref and test it on each click, not a bare `this`, so a click that
    // comes after this object is gone does nothing.
    host::Ref<GameManager> self(this);
    if (lastLevelButton != nullptr)
        lastLevelButton->onClick.Add([self] {
            if (self) self->LastLevel();
        });
    if (nextLevelButton != nullptr)
        nextLevelButton->onClick.Add([self] {
            if (self) self->NextLevel();
        });
}

void GameManager::OnDestroy() {
    // Exists is asked first because the event manager may already be gone by now. The flag is
    // cleared afterwards, so a second call would not unregister again.
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_ActiveLevelCompleted,
            EventHandler(this, &GameManager::OnActiveLevelComplete));
    isEventHandlerRegistered_ = false;
}

// NextLevel, LastLevel and the popup's replay all start a level through here. Every refusal comes
// before the first assignment, so a level that cannot start leaves the active pack, the active
// level and the board as they were.
void GameManager::StartLevel(PackInfo* packInfo, LevelData* levelData) {
    if (packInfo == nullptr || levelData == nullptr) {
        host::Log::Error("[GameManager] StartLevel needs a pack and a level");
        return;
    }
    if (gameGrid == nullptr) {
        host::Log::Error("[GameManager] StartLevel needs a board");
        return;
    }
    if (!levelData->IsUsable() || !levelData->Id()) {
        host::Log::Warning("[GameManager] Level " + levelData->DisplayName() + " cannot be played");
        return;
    }
    activePackInfo_ = packInfo;
    activeLevelData_ = levelData;
    const std::string& id = *levelData->Id();
    std::unique_ptr<LevelSaveData>* stored = levelSaveDatas_.Find(id);
    // A board left unfinished is picked up again; otherwise a default-made one is added. A
    // completed level has lost its entry, so replaying it takes the second way. Add only reports
    // success, hence the second Find.
    if (stored == nullptr) {
        levelSaveDatas_.Add(id, std::make_unique<LevelSaveData>());
        stored = levelSaveDatas_.Find(id);
    }
    // Must run before the reset below, since until then the board may still point to the finished
    // level's data. The raw pointer passed here stays good when entries of the map shift, because
    // the map holds each LevelSaveData through a unique_ptr.
    gameGrid->SetupLevel(levelData, stored->get());
    finishedLevelSaveData_.reset();  // the board has let go of it now
    UpdateHintAmountText();
    UpdateLevelButtons();
    if (GameEventManager* events = GameEventManager::Instance())
        events->SendEvent(GameEventManager::EventId_LevelStarted, {});
    if (ScreenManager::Exists()) ScreenManager::Instance()->Show("game");

    // The countdown falls in OnActiveLevelComplete but is tested only here, so an ad comes with
    // the start of a level. With numLevelsBetweenAds at 3, three completions take it from 3 to 0,
    // and the next start sets it back to 3 and asks for the ad. With 0 the reset leaves it at 0,
    // so the next start asks again.
    if (numLevelsTillAd_ > 0) return;
    numLevelsTillAd_ = numLevelsBetweenAds;
    if (MobileAdsManager::Exists()) MobileAdsManager::Instance()->ShowInterstitialAd();
}

// LevelIndex doubles as the position in LevelDatas. The range is checked on signed values, so the
// -1 that LastLevel asks for on a pack's first level is turned down before the cast to size_t
// could make it a huge number.
LevelData* GameManager::ActivePackLevel(int index) const {
    if (activePackInfo_ == nullptr) return nullptr;
    std::span<LevelData> levels = activePackInfo_->LevelDatas();
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(index)];
}

void GameManager::NextLevel() {
    if (activeLevelData_ == nullptr) {
        host::Log::Warning("[GameManager] NextLevel was called before any level started");
        return;
    }
    if (LevelData* next = ActivePackLevel(activeLevelData_->LevelIndex() + 1))
        StartLevel(activePackInfo_, next);
}

void GameManager::LastLevel() {
    if (activeLevelData_ == nullptr) {
        host::Log::Warning("[GameManager] LastLevel was called before any level started");
        return;
    }
    if (LevelData* previous = ActivePackLevel(activeLevelData_->LevelIndex() - 1))
        StartLevel(activePackInfo_, previous);
}

// Tests that an entry is there, not its value: kCompleted is 0, so a value test would take a level
// finished without the star for an unfinished one.
bool GameManager::IsLevelCompleted(const LevelData& levelData) const {
    const LevelStatuses* statuses = packLevelStatuses_.Find(levelData.PackId());
    return statuses != nullptr && statuses->Contains(levelData.LevelIndex());
}

bool GameManager::HasEarnedStar(const LevelData& levelData) const {
    const LevelStatuses* statuses = packLevelStatuses_.Find(levelData.PackId());
    const std::int32_t* status = statuses != nullptr ? statuses->Find(levelData.LevelIndex()) : nullptr;
    return status != nullptr && *status == kCompletedWithStar;
}

// With 4 as the furthest completed index, level 5 is open and level 6 is locked; with no entry for
// the pack only index 0 is open. The sum is made in long long because the index may come from a
// save file, and adding 1 to the largest int32 would overflow.
bool GameManager::IsLevelLocked(const LevelData& levelData) const {
    if (unlockAllLevels || levelData.LevelIndex() <= 0) return false;
    const std::int32_t* last = packLastCompletedLevel_.Find(levelData.PackId());
    if (last == nullptr) return true;
    return static_cast<long long>(levelData.LevelIndex()) > static_cast<long long>(*last) + 1;
}

// Reaching the amount exactly is enough: a pack that asks for 20 stars is locked at 19 and open at
// 20. Any other unlock type counts as open.
bool GameManager::IsPackLocked(const PackInfo& packInfo) const {
    if (unlockAllPacks) return false;
    if (packInfo.unlockType == PackUnlockType::Stars) return starAmount_ < packInfo.unlockStarsAmount;
    return false;
}

// Derived from the furthest completed index, not from the number of statuses: a last index of 4
// gives 5.
int GameManager::GetNumCompletedLevels(const PackInfo& packInfo) const {
    const std::int32_t* last = packLastCompletedLevel_.Find(packInfo.packId);
    return last != nullptr ? *last + 1 : 0;
}

// A pack of 4 levels with 2 as its last completed index gives 3 / 4 = 0.75. The casts come before
// the division, as whole numbers would give 0 there.
float GameManager::GetPackProgress(const PackInfo& packInfo) const {
    if (packInfo.levelFiles.empty()) return 0;
    return static_cast<float>(GetNumCompletedLevels(packInfo)) /
           static_cast<float>(packInfo.levelFiles.size());
}

void GameManager::ShowHint() {
    if (hintAmount_ < 1 && !freeHints) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show("not_enough_hints");
        return;
    }
    if (gameGrid == nullptr) {
        host::Log::Error("[GameManager] ShowHint needs a board");
        return;
    }
    // With freeHints the count may already be 0 here, so the result is held at 0 instead of going
    // negative.
    hintAmount_ = std::max(hintAmount_ - 1, 0);
    UpdateHintAmountText();
    // The board may refuse (a line is being dragged); the hint is used all the same.
    gameGrid->ShowHint();
    SaveManager::RecordChanged();
    OnHintUsed.Invoke();
}

void GameManager::GiveHints(int amount) {
    hintAmount_ += amount;
    UpdateHintAmountText();
    SaveManager::RecordChanged();
}

// The old progress is read first and written afterwards. hadStar, last and isNew have to be taken
// before SetLevelComplete, or a first completion would look like a replay and bring neither star
// nor gift.
void GameManager::OnActiveLevelComplete(const std::string&, const EventData& data) {
    if (activeLevelData_ == nullptr || activePackInfo_ == nullptr) {
        host::Log::Warning("[GameManager] A level was completed while no level is active");
        return;
    }
    LevelData& level = *activeLevelData_;
    // The event's first value has to be an int with the move count; any_cast throws
    // std::bad_any_cast for another type, even another integer type.
    const int moves = std::any_cast<int>(data.at(0));
    const int lines = static_cast<int>(level.LinePositions().size());
    // The star allows one move per line: on a level with 5 lines, 5 moves earn it and 6 do not.
    const bool earned = moves <= lines;
    const bool hadStar = HasEarnedStar(level);
    if (earned && !hadStar) IncreaseStarAmount(1);

    const std::int32_t* lastFound = packLastCompletedLevel_.Find(level.PackId());
    // -1 stands for a pack without completions, so index 0 counts as new and the popup is sent 0
    // as last + 1.
    const int last = lastFound != nullptr ? *lastFound : -1;
    const bool isNew = level.LevelIndex() > last;
    bool gift = false;
    // The daily puzzle's one-level packs take no part in the gift count.
    if (isNew && !IsDailyPackId(level.PackId()) && (level.LevelIndex() + 1) % numLevelsForGift == 0) {
        // With numLevelsForGift at 25, this is reached at index 24 (24 + 1 = 25) and again at 49.
        // Since isNew is required, a replay of those levels gives nothing more.
        hintAmount_ += 1;
        gift = true;
    }
    SetLevelComplete(level, earned ? kCompletedWithStar : kCompleted);
    if (level.Id()) {
        // Out of the record now; the board still shows it until the next level starts.
        std::unique_ptr<LevelSaveData> board = levelSaveDatas_.Take(*level.Id());
        // If the same level completes again without a new start, Take finds no entry. The test
        // then keeps the data already held, which the board may still be using, from being
        // destroyed.
        if (board) finishedLevelSaveData_ = std::move(board);
    }

    const bool isLastOfPack =
        level.LevelIndex() == static_cast<int>(activePackInfo_->LevelDatas().size()) - 1;
    // The popup reads these by position.
    std::vector<std::any> popupData = {isLastOfPack,
                                       moves,
                                       lines,
                                       earned,
                                       hadStar,
                                       isNew,
                                       gift,
                                       last + 1,
                                       static_cast<int>(level.LevelIndex()) + 1,
                                       static_cast<int>(numLevelsForGift)};
    if (SoundManager::Exists()) SoundManager::Instance()->Play("level-completed");
    if (PopupManager* popups = PopupManager::Instance()) {
        host::Ref<GameManager> self(this);
        popups->Show("level_complete", popupData,
                     [self](bool cancelled, const std::vector<std::any>& outData) {
                         if (self) self->OnLevelCompletePopupClosed(cancelled, outData);
                     });
    }
    // Replays count as well as new levels. The value can drop below 0, which StartLevel treats
    // like 0.
    numLevelsTillAd_ -= 1;
    SaveManager::RecordChanged();  // a finished level must outlive a crash
}

// The first value names the action. With no data, or with a first value that is not a std::string,
// nothing happens: the pointer form of any_cast gives null instead of throwing. The cancelled flag
// plays no part.
void GameManager::OnLevelCompletePopupClosed(bool, const std::vector<std::any>& data) {
    const std::string* action = data.empty() ? nullptr : std::any_cast<std::string>(&data.front());
    if (action == nullptr) return;
    if (*action == "next_level") {
        NextLevel();
    } else if (*action == "replay") {
        StartLevel(activePackInfo_, activeLevelData_);
    } else if (*action == "back_to_level_list") {
        if (ScreenManager::Exists()) ScreenManager::Instance()->Back();
    } else if (*action == "back_to_bundle_list") {
        if (ScreenManager::Exists()) ScreenManager::Instance()->BackTo("bundles");
    } else if (*action == "home") {
        if (ScreenManager::Exists()) ScreenManager::Instance()->Home();
    }
}

// Both records only rise. Replaying level 2 when the last is 7 leaves 7, and a replay without the
// star leaves kCompletedWithStar in place. The statuses are compared as numbers, so a better
// result must keep the higher value.
void GameManager::SetLevelComplete(const LevelData& levelData, std::int32_t status) {
    const std::string& pack = levelData.PackId();
    const std::int32_t index = levelData.LevelIndex();
    std::int32_t* last = packLastCompletedLevel_.Find(pack);
    if (last == nullptr)
        packLastCompletedLevel_.Add(pack, index);
    else if (*last < index)
        *last = index;

    LevelStatuses& statuses = packLevelStatuses_[pack];
    std::int32_t* current = statuses.Find(index);
    if (current == nullptr)
        statuses.Add(index, status);
    else if (*current < status)
        *current = status;
}

// The count is raised before the event goes out, because PackOpenings answers it by comparing the
// new total with what each pack asks.
void GameManager::IncreaseStarAmount(std::int32_t amt) {
    starAmount_ += amt;
    if (GameEventManager* events = GameEventManager::Instance())
        events->SendEvent(GameEventManager::EventId_StarsIncreased, {});
}

void GameManager::UpdateHintAmountText() {
    if (hintAmountText == nullptr) return;
    hintAmountText->text = hintAmount_ < 1 ? "+" : std::to_string(hintAmount_);
}

void GameManager::UpdateLevelButtons() {
    if (activeLevelData_ == nullptr) return;
    const int index = activeLevelData_->LevelIndex();
    if (nextLevelButton != nullptr) {
        const LevelData* next = ActivePackLevel(index + 1);
        // Null is tested first, as IsLevelLocked takes a reference and the pack's last level has
        // no next one.
        nextLevelButton->interactable = next != nullptr && !IsLevelLocked(*next);
    }
    if (lastLevelButton != nullptr) lastLevelButton->interactable = index > 0;
}

}  // namespace Larkspur::Tanglewire
