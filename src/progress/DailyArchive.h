#pragma once
// DailyArchive: the last kDays days' puzzles, today's among them, to play again or late. A day is
// ticked once solved, on its day (the daily record) or later (kept here, under "daily_archive",
// so the daily record and its streak never hear of it).
//
// Creation: after DailyPuzzle; registers as the singleton and with the SaveManager, reads its
// record, then listens for the days DailyPuzzle finds solved late.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "progress/DailyDate.h"

namespace Larkspur::Tanglewire {

struct ArchiveDay {
    CivilDate date;
    bool solved = false;  // on its day or late
    bool late = false;    // solved only after its day
};

class DailyArchive : public SingletonComponent<DailyArchive>, public ISaveable {
public:
    static constexpr int kDays = 30;

    // Today first, then back one day at a time.
    std::vector<ArchiveDay> Days() const;
    // Starts the day's puzzle; a day outside the archive is logged and refused.
    void Play(const CivilDate& date);

    std::string SaveId() const override { return "daily_archive"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void OnDestroy() override;

private:
    void LoadSave();
    void OnLateDaySolved(std::int64_t day);

    std::set<std::int64_t> lateDays_;
    bool isListening_ = false;
};

}  // namespace Larkspur::Tanglewire
