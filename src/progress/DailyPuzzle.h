#pragma once
// DailyPuzzle: the daily puzzle in the game. It makes the day's one-level pack (DailyLevel.h),
// starts it on the board like any level, and keeps the solved days and the best streak in its own
// record "daily" beside the older ones.
//
// Creation: registers as the singleton and with the SaveManager, reads its record, listens for
// "ActiveLevelCompleted" (after GameManager, which the scene creates first). Today's level is made
// when it is first asked for (a press of the Daily button), so a start that never plays it pays
// nothing. It is made in a routine, a slice of work a frame (workPerFrame), so no frame stalls
// while a big board is proved, and the board's cells are made a few a frame beside it; the level
// starts in the frame after the last slice and the last cells (in the same frame without slices),
// unless the preparing was cancelled first. Packs made in the run stay
// alive for the run: GameManager keeps pointers to the one it plays.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "host/scene/Callback.h"
#include "host/time/Routine.h"
#include "progress/DailyDate.h"
#include "progress/DailyLevel.h"
#include "progress/DailyRecord.h"

namespace Larkspur::Tanglewire {

class PackInfo;

class DailyPuzzle : public SingletonComponent<DailyPuzzle>, public ISaveable {
public:
    // Set up in the scene: a fixed date (the driver's --date); otherwise the device's date.
    std::optional<CivilDate> fixedDate;
    // The work given the day's level each frame (DailyLevel.h); 0 makes it whole in the press's
    // frame, as a fixed-step run wants: nobody watches its frames, and its scripts count them.
    std::uint64_t workPerFrame = kDailyWorkPerFrame;

    // Heard whenever preparing starts or ends (made, given up or cancelled).
    host::Callback<> onPreparingChanged;

    CivilDate Today() const;
    // Today's pack once made; null while it is still to be made, or when it could not be.
    PackInfo* TodaysPack();
    // Whether today's level is known not to come out (the generator gave up on it).
    bool TodayFailed() const { return failedDays_.contains(DayNumber(Today())); }
    // Starts today's level on the board: at once when it is made, otherwise it is made over the
    // next frames first. Logs and does nothing when it cannot be made; a press while it is being
    // made changes nothing.
    void Play();
    // The same for any day's level (the archive's); Play is PlayDay(Today()).
    void PlayDay(CivilDate date);
    // Heard when a past day's level, started after its day, is solved: it stays out of the record
    // so it never mends a streak (a day started on its day and finished after midnight still counts).
    host::Callback<std::int64_t> onLateDaySolved;
    bool IsPreparing() const { return isPreparing_; }
    // Stops making today's level (the player went elsewhere); the next Play begins again.
    void CancelPreparing();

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
    host::Routine Prepare(CivilDate date);
    PackInfo* PackOf(std::int64_t day);
    PackInfo* AddPack(const CivilDate& date, std::string text);
    void StartOnBoard(PackInfo& pack);

    DailyRecord record_;
    std::map<std::int64_t, std::unique_ptr<PackInfo>> packs_;  // by day number
    std::set<std::int64_t> failedDays_;                        // tried once, not again
    std::set<std::int64_t> startedOnTheirDay_;                 // days begun while they were today
    bool isEventHandlerRegistered_ = false;
    bool isPreparing_ = false;
    host::RoutineHandle preparing_;
};

}  // namespace Larkspur::Tanglewire
