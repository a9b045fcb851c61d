/*
 * Counts hints and the days on which a level was started, and gathers the figures for the
 * statistics. The two counters change through GameManager's hint callback and the LevelStarted
 * event, and each change is reported to SaveManager. Summarize keeps nothing of its own: it works
 * the totals out afresh from the managers that exist at the time, and leaves zeros for those that
 * do not.
 */
#include "progress/Stats.h"

#include <algorithm>

#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/services/Json.h"
#include "progress/DailyLevel.h"
#include "progress/DailyPuzzle.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

// LoadSave assigns the counters instead of adding to them, so it runs before either subscription;
// a hint counted earlier would be lost.
void Stats::OnSingletonAwake() {
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        LoadSave();
    }
    if (GameManager::Exists()) {
        GameManager::Instance()->OnHintUsed.Add(this, &Stats::CountHint);
        isHintCounted_ = true;
    }
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                                           EventHandler(this, &Stats::OnLevelStarted));
        isEventHandlerRegistered_ = true;
    }
}

// Each source has its own flag because either manager may have been absent at creation, and may be
// gone again by now.
void Stats::OnDestroy() {
    if (isHintCounted_ && GameManager::Exists())
        GameManager::Instance()->OnHintUsed.Remove(this, &Stats::CountHint);
    isHintCounted_ = false;
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                                             EventHandler(this, &Stats::OnLevelStarted));
    isEventHandlerRegistered_ = false;
}

void Stats::CountHint() {
    ++hintsUsed_;
    SaveManager::RecordChanged();
}

// Compares the puzzle's date with the last one counted, so starts on the 3rd, the 3rd and the 4th
// add two days. Without a DailyPuzzle there is no date to go by and nothing is counted.
void Stats::OnLevelStarted(const std::string&, const EventData&) {
    if (!DailyPuzzle::Exists()) return;
    const std::string today = FormatDate(DailyPuzzle::Instance()->Today());
    if (today == lastDayPlayed_) return;
    lastDayPlayed_ = today;
    ++daysPlayed_;
    SaveManager::RecordChanged();
}

SaveMap Stats::Save() {
    return SaveMap{
        {"hints_used", hintsUsed_}, {"days_played", daysPlayed_}, {"last_day_played", lastDayPlayed_}};
}

void Stats::LoadSave() {
    host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
    if (!record.IsObject()) return;
    // A negative count in the record is taken as 0.
    hintsUsed_ = std::max(0, record["hints_used"].AsInt());
    daysPlayed_ = std::max(0, record["days_played"].AsInt());
    lastDayPlayed_ = record["last_day_played"].AsString();
}

StatsSummary Stats::Summarize() {
    StatsSummary out;
    if (GameManager::Exists()) {
        const GameManager& game = *GameManager::Instance();
        for (const BundleInfo& bundle : game.BundleInfos()) {
            BundleStats row{.name = bundle.BundleName()};
            for (const PackInfo& pack : bundle.PackInfos()) {
                // Counts the pack's level files, played or not, so a pack without any statuses
                // still adds to the total.
                row.levels += static_cast<int>(pack.levelFiles.size());
                // An entry in the status map counts as solved whatever its value, and as a star
                // only for kCompletedWithStar. A pack of 30 files with 12 entries, 5 of them
                // starred, adds 30 levels, 12 solved and 5 stars.
                if (const auto* statuses = game.PackLevelStatuses().Find(pack.packId))
                    for (const auto& [index, status] : *statuses) {
                        ++row.solved;
                        row.stars += status == GameManager::kCompletedWithStar ? 1 : 0;
                    }
            }
            // Takes in the bundles' stars only; the loop over the daily packs below adds theirs.
            out.perfect += row.stars;
            out.bundles.push_back(std::move(row));
        }
        // The days' puzzles are packs of their own, outside every bundle.
        for (const auto& [packId, statuses] : game.PackLevelStatuses())
            if (IsDailyPackId(packId))
                for (const auto& [index, status] : statuses)
                    out.perfect += status == GameManager::kCompletedWithStar ? 1 : 0;
    }
    if (DailyPuzzle::Exists()) {
        out.streak = DailyPuzzle::Instance()->Streak();
        out.bestStreak = DailyPuzzle::Instance()->Record().BestStreak();
    }
    // Summarize is static, so the counters are read through the instance.
    if (Stats::Exists()) {
        out.hintsUsed = Stats::Instance()->HintsUsed();
        out.daysPlayed = Stats::Instance()->DaysPlayed();
    }
    return out;
}

}  // namespace Larkspur::Tanglewire
