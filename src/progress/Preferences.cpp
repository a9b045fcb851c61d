#include "progress/Preferences.h"

#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/services/Json.h"
#include "levels/LevelData.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

void Preferences::OnSingletonAwake() {
    showSymbols_ = symbolsOnByDefault;
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        LoadSave();
    }
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                                           EventHandler(this, &Preferences::OnLevelStarted));
        isEventHandlerRegistered_ = true;
    }
}

void Preferences::OnDestroy() {
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_LevelStarted, EventHandler(this, &Preferences::OnLevelStarted));
    isEventHandlerRegistered_ = false;
}

void Preferences::SetShowSymbols(bool on) {
    if (on == showSymbols_) return;
    showSymbols_ = on;
    SaveManager::RecordChanged();
    OnSymbolsChanged.Invoke(on);
}

void Preferences::SetGuideDone() {
    if (guideDone_) return;
    guideDone_ = true;
    SaveManager::RecordChanged();
}

void Preferences::SetStarRuleTold() {
    if (starRuleTold_) return;
    starRuleTold_ = true;
    SaveManager::RecordChanged();
}

SaveMap Preferences::Save() {
    return SaveMap{{"symbols", showSymbols_},
                   {"guide_done", guideDone_},
                   {"star_rule_told", starRuleTold_},
                   {"last_pack_id", lastPackId_},
                   {"last_level_index", lastLevelIndex_}};
}

void Preferences::LoadSave() {
    host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
    if (!record.IsObject()) return;
    if (record.Has("symbols")) showSymbols_ = record["symbols"].AsBool();
    guideDone_ = record["guide_done"].AsBool();
    starRuleTold_ = record["star_rule_told"].AsBool();
    lastPackId_ = record["last_pack_id"].AsString();
    lastLevelIndex_ = record["last_level_index"].AsInt();
}

void Preferences::OnLevelStarted(const std::string&, const EventData&) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (game == nullptr || game->ActivePackInfo() == nullptr || game->ActiveLevelData() == nullptr) return;
    // The day's puzzle is not a place to continue from: Continue stays with the packs.
    if (IsDailyPackId(game->ActivePackInfo()->packId)) return;
    lastPackId_ = game->ActivePackInfo()->packId;
    lastLevelIndex_ = game->ActiveLevelData()->LevelIndex();
    SaveManager::RecordChanged();
}

}  // namespace Larkspur::Tanglewire
