#pragma once
// Stats: what the statistics show that no older record holds, saved under "stats": the hints used
// and the days played (a day counts once a level is started on it; the day is the daily puzzle's,
// so --date moves it too). Summarize puts it together with the progress and the daily records.
//
// Creation: after GameManager and DailyPuzzle; registers as the singleton and with the
// SaveManager, reads its record, then counts GameManager's hints and "LevelStarted".
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"

namespace Larkspur::Tanglewire {

class GameManager;
class DailyPuzzle;

struct BundleStats {
    std::string name;
    int solved = 0;
    int levels = 0;
    int stars = 0;
};

struct StatsSummary {
    std::vector<BundleStats> bundles;  // in catalogue order
    int perfect = 0;                   // levels solved in no more moves than lines, the days' too
    int hintsUsed = 0;
    int streak = 0;
    int bestStreak = 0;
    int daysPlayed = 0;
};

class Stats : public SingletonComponent<Stats>, public ISaveable {
public:
    int HintsUsed() const { return hintsUsed_; }
    int DaysPlayed() const { return daysPlayed_; }

    // From whichever of the game's records exist now.
    static StatsSummary Summarize();

    std::string SaveId() const override { return "stats"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void OnDestroy() override;

private:
    void LoadSave();
    void OnLevelStarted(const std::string& eventId, const EventData& data);
    void CountHint();

    std::int32_t hintsUsed_ = 0;
    std::int32_t daysPlayed_ = 0;
    std::string lastDayPlayed_;  // YYYY-MM-DD
    bool isHintCounted_ = false;
    bool isEventHandlerRegistered_ = false;
};

}  // namespace Larkspur::Tanglewire
