#include "progress/DailyPuzzle.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Log.h"
#include "host/services/Json.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

void DailyPuzzle::OnSingletonAwake() {
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        LoadSave();
    }
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->RegisterEventHandler(
            GameEventManager::EventId_ActiveLevelCompleted,
            EventHandler(this, &DailyPuzzle::OnLevelCompleted));
        isEventHandlerRegistered_ = true;
    }
}

void DailyPuzzle::OnDestroy() {
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_ActiveLevelCompleted,
            EventHandler(this, &DailyPuzzle::OnLevelCompleted));
    isEventHandlerRegistered_ = false;
}

CivilDate DailyPuzzle::Today() const {
    return fixedDate ? *fixedDate : LocalToday();
}

PackInfo* DailyPuzzle::TodaysPack() {
    const CivilDate today = Today();
    const std::int64_t day = DayNumber(today);
    if (auto it = packs_.find(day); it != packs_.end()) return it->second.get();
    if (failedDays_.contains(day)) return nullptr;

    const auto started = std::chrono::steady_clock::now();
    std::optional<std::string> text = DailyLevelText(today);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const std::string id = DailyPackId(today);
    if (!text) {
        host::Log::Error("[DailyPuzzle] Could not make the level of " + id);
        failedDays_.insert(day);
        return nullptr;
    }
    auto pack = std::make_unique<PackInfo>();
    pack->packId = id;
    pack->packName = DailyTitle(today);
    pack->packDescription = FormatDate(today);
    pack->levelFiles.push_back(host::TextAsset::FromText(id + ".txt", std::move(*text)));
    char millis[32];
    std::snprintf(millis, sizeof millis, "%.1f", static_cast<double>(micros.count()) / 1000.0);
    host::Log::Info("[DailyPuzzle] Made " + id + " in " + millis + " ms");
    return packs_.emplace(day, std::move(pack)).first->second.get();
}

void DailyPuzzle::Play() {
    PackInfo* pack = TodaysPack();
    if (pack == nullptr || !GameManager::Exists()) {
        host::Log::Warning("[DailyPuzzle] There is no daily level to play");
        return;
    }
    GameManager::Instance()->StartLevel(pack, &pack->LevelDatas().front());
}

SaveMap DailyPuzzle::Save() {
    SaveList days;
    for (std::int64_t day : record_.SolvedDays()) days.emplace_back(FormatDate(DateOfDay(day)));
    return SaveMap{{"solved_days", days}, {"best_streak", record_.BestStreak()}};
}

void DailyPuzzle::LoadSave() {
    host::JsonNode saved = SaveManager::Instance()->LoadSave(*this);
    if (!saved.IsObject()) return;
    for (const host::JsonNode& entry : saved["solved_days"].AsArray()) {
        const std::optional<CivilDate> date = entry.IsString() ? ParseDate(entry.AsString()) : std::nullopt;
        if (date)
            record_.AddSolvedDay(DayNumber(*date));
        else
            host::Log::Warning("[DailyPuzzle] Skipped a solved day that is not a date");
    }
    record_.SetBestStreak(saved["best_streak"].AsInt());
}

void DailyPuzzle::OnLevelCompleted(const std::string&, const EventData&) {
    const PackInfo* pack = GameManager::Exists() ? GameManager::Instance()->ActivePackInfo() : nullptr;
    if (pack == nullptr || !IsDailyPackId(pack->packId)) return;
    // The level's own day counts, even when it is finished after midnight.
    const std::optional<CivilDate> date =
        ParseDate(std::string_view(pack->packId).substr(kDailyPackPrefix.size()));
    if (!date || !record_.AddSolvedDay(DayNumber(*date))) return;
    SaveManager::RecordChanged();
    host::Log::Info("[DailyPuzzle] Solved " + pack->packId + "; streak " + std::to_string(Streak()));
}

}  // namespace Larkspur::Tanglewire
