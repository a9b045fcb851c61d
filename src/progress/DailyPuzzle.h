#pragma once
// DailyPuzzle: the daily puzzle in the game. It makes the day's one-level pack (DailyLevel.h),
// starts it on the board like any level, and keeps the solved days and the best streak in its own
// record "daily" beside the older ones.
//
// Creation: registers as the singleton and with the SaveManager, reads its record, listens for
// "ActiveLevelCompleted" (after GameManager, which the scene creates first). Today's level is made
// when it is first asked for (a press of the Daily button), so a start that never plays it pays
// nothing. Packs made in the run stay alive for the run: GameManager keeps pointers to the one it
// plays.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "progress/DailyDate.h"
#include "progress/DailyRecord.h"

namespace Larkspur::Tanglewire {

class PackInfo;

class DailyPuzzle : public SingletonComponent<DailyPuzzle>, public ISaveable {
public:
    // Set up in the scene: a fixed date (the driver's --date); otherwise the device's date.
    std::optional<CivilDate> fixedDate;

    CivilDate Today() const;
    // Today's pack, made on first need; null when the generator could not make the level.
    PackInfo* TodaysPack();
    // Starts today's level on the board (logs and does nothing without one).
    void Play();

    const DailyRecord& Record() const { return record_; }
    int Streak() const { return record_.StreakOn(DayNumber(Today())); }
    bool SolvedToday() const { return record_.IsSolved(DayNumber(Today())); }

    std::string SaveId() const override { return "daily"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void OnDestroy() override;

private:
    void LoadSave();
    void OnLevelCompleted(const std::string& eventId, const EventData& data);

    DailyRecord record_;
    std::map<std::int64_t, std::unique_ptr<PackInfo>> packs_;  // by day number
    std::set<std::int64_t> failedDays_;                        // tried once, not again
    bool isEventHandlerRegistered_ = false;
};

}  // namespace Larkspur::Tanglewire
