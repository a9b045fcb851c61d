#pragma once
// GameManager: the game's progress controller. It holds the catalogue, knows the active pack and
// level, keeps the star and hint counts and the per-pack completion records, starts levels on the
// board, answers "ActiveLevelCompleted" (star, gift, record, the "level_complete" popup), counts
// down to the next interstitial, and answers the lock and progress questions of the screens. Its
// record is saved under "game".
//
// Creation (the scene sets the public fields first): registers as the singleton, registers for
// "ActiveLevelCompleted", registers with the SaveManager, loads the record (first-start values
// when there is none), initialises the board, applies startingStars, and binds the previous- and
// next-level buttons to LastLevel and NextLevel (the scene binds the hint button to ShowHint).
//
// Ownership: the catalogue lives here for the run, so PackInfo and LevelData pointers handed out
// stay valid. Each unfinished board (LevelSaveData) is owned here and lent to the board while its
// level plays; a completed level's board leaves the record at once but stays alive until the next
// level starts, because the board still shows it.
//
// ScreenManager, MobileAdsManager and SoundManager are optional: without them the screen change,
// the interstitial and the sound are skipped, so a reduced scene (one level) runs the same flow.
#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/LevelSaveData.h"
#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "host/scene/Callback.h"
#include "levels/BundleInfo.h"
#include "progress/OrderedMap.h"

namespace host {
class Button;
class JsonNode;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class GameGrid;

class GameManager : public SingletonComponent<GameManager>, public ISaveable {
public:
    // Level status values: absent means never completed.
    static constexpr std::int32_t kCompleted = 0;
    static constexpr std::int32_t kCompletedWithStar = 1;

    using LevelStatuses = OrderedMap<std::int32_t, std::int32_t>;  // level index -> status
    using LevelSaveDataMap = OrderedMap<std::string, std::unique_ptr<LevelSaveData>>;  // by level id

    // Set up in the scene.
    std::vector<BundleInfo> bundleInfos;  // not resized after creation: pointers into it are handed out
    std::int32_t startingHints = 5;
    std::int32_t numLevelsForGift = 25;  // at least 1
    std::int32_t numLevelsBetweenAds = 0;
    GameGrid* gameGrid = nullptr;
    host::Text* hintAmountText = nullptr;
    host::Button* lastLevelButton = nullptr;
    host::Button* nextLevelButton = nullptr;
    bool unlockAllPacks = false;
    bool unlockAllLevels = false;
    bool freeHints = false;
    std::int32_t startingStars = 0;  // above 0: the star count at every start, over the saved one

    std::span<BundleInfo> BundleInfos() { return bundleInfos; }
    std::span<const BundleInfo> BundleInfos() const { return bundleInfos; }
    // Unset until the first StartLevel; a completed level stays active until another one starts.
    PackInfo* ActivePackInfo() const { return activePackInfo_; }
    LevelData* ActiveLevelData() const { return activeLevelData_; }
    std::int32_t StarAmount() const { return starAmount_; }
    std::int32_t HintAmount() const { return hintAmount_; }
    std::int32_t NumLevelsTillAd() const { return numLevelsTillAd_; }

    const OrderedMap<std::string, std::int32_t>& PackNumStarsEarned() const { return packNumStarsEarned_; }
    const OrderedMap<std::string, std::int32_t>& PackLastCompletedLevel() const {
        return packLastCompletedLevel_;
    }
    const OrderedMap<std::string, LevelStatuses>& PackLevelStatuses() const { return packLevelStatuses_; }
    const LevelSaveDataMap& LevelSaveDatas() const { return levelSaveDatas_; }

    // Puts the level on the board and shows the game screen. A level that cannot be played is
    // refused with a warning and nothing changes.
    void StartLevel(PackInfo* packInfo, LevelData* levelData);
    // The neighbours of the active level in its pack; nothing at either end. Locks are not checked
    // (the buttons are made non-interactive instead).
    void NextLevel();
    void LastLevel();

    bool IsLevelCompleted(const LevelData& levelData) const;
    bool HasEarnedStar(const LevelData& levelData) const;
    // Open: every level up to one past the furthest completed one; the first is always open.
    bool IsLevelLocked(const LevelData& levelData) const;
    bool IsPackLocked(const PackInfo& packInfo) const;
    int GetNumCompletedLevels(const PackInfo& packInfo) const;
    // Completed levels over the pack's level count; 0 for a pack without levels.
    float GetPackProgress(const PackInfo& packInfo) const;

    // Uses one hint, or opens "not_enough_hints" when there is none (and hints are not free). A
    // hint the board refuses (a line is being dragged) is spent all the same.
    void ShowHint();
    // Heard each time ShowHint spends a hint (the statistics count them).
    host::Callback<> OnHintUsed;
    void GiveHints(int amount);

    std::string SaveId() const override { return "game"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void OnDestroy() override;

private:
    // Reads the "game" record; false when there is none. Damaged entries are skipped with a warning.
    bool LoadSave();
    void LoadStatuses(const std::vector<host::JsonNode>& entries);
    void LoadLevelSaveDatas(const std::vector<host::JsonNode>& entries);

    void OnActiveLevelComplete(const std::string& eventId, const EventData& data);
    void OnLevelCompletePopupClosed(bool cancelled, const std::vector<std::any>& data);
    void SetLevelComplete(const LevelData& levelData, std::int32_t status);
    void IncreaseStarAmount(std::int32_t amt);
    void UpdateHintAmountText();
    void UpdateLevelButtons();
    // The active pack's level at `index`, or null past either end.
    LevelData* ActivePackLevel(int index) const;

    OrderedMap<std::string, std::int32_t> packNumStarsEarned_;
    OrderedMap<std::string, std::int32_t> packLastCompletedLevel_;
    OrderedMap<std::string, LevelStatuses> packLevelStatuses_;
    LevelSaveDataMap levelSaveDatas_;
    // The completed level's board, out of the record but still on the board until the next start.
    std::unique_ptr<LevelSaveData> finishedLevelSaveData_;
    PackInfo* activePackInfo_ = nullptr;
    LevelData* activeLevelData_ = nullptr;
    std::int32_t starAmount_ = 0;
    std::int32_t hintAmount_ = 0;
    std::int32_t numLevelsTillAd_ = 0;
    bool isEventHandlerRegistered_ = false;
};

}  // namespace Larkspur::Tanglewire
