/*
 * Lists the last thirty days' puzzles with their solved marks and starts one on request. Days
 * solved on time are read from DailyPuzzle's record; the late ones live here in lateDays_, filled
 * from the save record at startup and by onLateDaySolved while running. Days are numbers in memory
 * and date text in the save.
 */
#include "progress/DailyArchive.h"

#include "framework/save/SaveManager.h"
#include "host/platform/Log.h"
#include "host/services/Json.h"
#include "progress/DailyPuzzle.h"

namespace Larkspur::Tanglewire {

void DailyArchive::OnSingletonAwake() {
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        LoadSave();
    }
    // Hooked up only here, so DailyPuzzle must already exist; otherwise late solves go unheard for
    // as long as this object lives.
    if (DailyPuzzle::Exists()) {
        DailyPuzzle::Instance()->onLateDaySolved.Add(this, &DailyArchive::OnLateDaySolved);
        isListening_ = true;
    }
}

void DailyArchive::OnDestroy() {
    if (isListening_ && DailyPuzzle::Exists())
        DailyPuzzle::Instance()->onLateDaySolved.Remove(this, &DailyArchive::OnLateDaySolved);
    isListening_ = false;
}

std::vector<ArchiveDay> DailyArchive::Days() const {
    std::vector<ArchiveDay> days;
    if (!DailyPuzzle::Exists()) return days;
    const DailyPuzzle& daily = *DailyPuzzle::Instance();
    const std::int64_t today = DayNumber(daily.Today());
    // The lower bound is exclusive: with today 100 the loop runs from 100 down to 71, thirty
    // entries.
    for (std::int64_t day = today; day > today - kDays; --day) {
        const bool onTime = daily.Record().IsSolved(day);
        const bool late = !onTime && lateDays_.contains(day);
        days.push_back({DateOfDay(day), onTime || late, late});
    }
    return days;
}

void DailyArchive::Play(const CivilDate& date) {
    if (!DailyPuzzle::Exists()) return;
    DailyPuzzle& daily = *DailyPuzzle::Instance();
    const std::int64_t today = DayNumber(daily.Today()), day = DayNumber(date);
    // The same window as Days(): with today 100, days 71 to 100 pass, while 70 and 101 are
    // refused.
    if (day > today || day <= today - kDays) {
        host::Log::Warning("[DailyArchive] " + FormatDate(date) + " is not one of the last " +
                           std::to_string(kDays) + " days");
        return;
    }
    daily.PlayDay(date);
}

void DailyArchive::OnLateDaySolved(std::int64_t day) {
    // A day solved late a second time is already in the set, so the save is not marked as changed
    // again.
    if (!lateDays_.insert(day).second) return;
    SaveManager::RecordChanged();
    host::Log::Info("[DailyArchive] Solved " + FormatDate(DateOfDay(day)) +
                    " late; the streak stays as it was");
}

SaveMap DailyArchive::Save() {
    SaveList days;
    for (std::int64_t day : lateDays_) days.emplace_back(FormatDate(DateOfDay(day)));
    return SaveMap{{"late_days", days}};
}

void DailyArchive::LoadSave() {
    host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
    if (!record.IsObject()) return;
    for (const host::JsonNode& entry : record["late_days"].AsArray()) {
        const std::optional<CivilDate> date = entry.IsString() ? ParseDate(entry.AsString()) : std::nullopt;
        if (date)
            lateDays_.insert(DayNumber(*date));
        else
            host::Log::Warning("[DailyArchive] Skipped a late day that is not a date");
    }
}

}  // namespace Larkspur::Tanglewire
