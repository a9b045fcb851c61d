/*
 * Plays a day's puzzle on the board and records the days solved. PlayDay starts a pack already in
 * packs_, or runs Prepare, which makes the level, stores it through AddPack and then starts it;
 * isPreparing_ keeps this to one routine at a time. On a completed level, OnLevelCompleted reads
 * the day back out of the pack id and either adds it to record_ or announces it as solved late.
 * Days are keyed by day number here and become date text in pack ids and in the save.
 */
#include "progress/DailyPuzzle.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "board/GameGrid.h"
#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Log.h"
#include "host/services/Json.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

namespace {

// Cells made ahead in each frame the board is being made (about 4 ms on a throttled phone), so
// starting it makes none: 121 new cells in one frame were the longest part of a big board's start.
constexpr int kCellsAheadPerFrame = 24;

// True once the board holds `cells` (or there is no board to make them on).
bool MakeCellsAhead(int cells) {
    // Prepare waits in a loop on this answer, so a missing board has to count as ready or the wait
    // would not end.
    GameGrid* grid = GameManager::Exists() ? GameManager::Instance()->gameGrid : nullptr;
    return grid == nullptr || grid->MakeCellsAhead(cells, kCellsAheadPerFrame);
}

}  // namespace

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
    return PackOf(DayNumber(Today()));
}

PackInfo* DailyPuzzle::PackOf(std::int64_t day) {
    const auto it = packs_.find(day);
    return it != packs_.end() ? it->second.get() : nullptr;
}

void DailyPuzzle::Play() {
    PlayDay(Today());
}

void DailyPuzzle::PlayDay(CivilDate date) {
    if (isPreparing_) return;
    const std::int64_t day = DayNumber(date);
    // Remembered for OnLevelCompleted, which may run when Today() has already moved on. It comes
    // before the early returns so that starting a ready pack counts too.
    if (day == DayNumber(Today())) startedOnTheirDay_.insert(day);
    if (PackInfo* pack = PackOf(day)) {
        StartOnBoard(*pack);
        return;
    }
    if (failedDays_.contains(day)) {
        host::Log::Warning("[DailyPuzzle] There is no daily level to play");
        return;
    }
    // Set before StartRoutine, because Prepare can finish inside that call and clears the flag
    // itself; set afterwards, it would stay on and block later presses.
    isPreparing_ = true;
    onPreparingChanged.Invoke();
    // The first slice runs at once; a small board is ready before StartRoutine returns.
    host::RoutineHandle handle = StartRoutine(Prepare(date));
    // When Prepare has already finished it has reset preparing_, and storing the handle now would
    // keep a routine that is over.
    if (isPreparing_) preparing_ = handle;
}

// A cancelled day is not put in failedDays_, so a later PlayDay tries it again from the beginning.
// If only the cells were still awaited, the pack is already in packs_ and the next press starts it
// at once.
void DailyPuzzle::CancelPreparing() {
    if (!isPreparing_) return;
    StopRoutine(preparing_);
    preparing_ = {};
    isPreparing_ = false;
    host::Log::Info("[DailyPuzzle] Stopped making the daily level");
    onPreparingChanged.Invoke();
}

host::Routine DailyPuzzle::Prepare(CivilDate date) {
    SteppedDailyLevel level(date);
    const GeneratorOptions options = DailyOptions(date);
    const int cells = options.rows * options.cols;
    std::chrono::steady_clock::duration worked{};
    int frames = 0;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        // With workPerFrame 0 the largest possible budget finishes the level in this one call, so
        // the loop ends before its first wait.
        const bool done = level.Advance(workPerFrame > 0 ? workPerFrame : ~std::uint64_t{0});
        worked += std::chrono::steady_clock::now() - started;
        ++frames;
        if (done) break;
        // The answer is not needed yet: the loop after the level is made waits for the cells still
        // to come.
        MakeCellsAhead(cells);
        co_await host::NextFrame{};
    }
    std::optional<std::string> text = level.TakeText();
    const std::string id = DailyPackId(date);
    PackInfo* pack = nullptr;
    if (text) {
        pack = AddPack(date, std::move(*text));
        char millis[32];
        std::snprintf(
            millis, sizeof millis, "%.1f",
            static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(worked).count()) /
                1000.0);
        host::Log::Info("[DailyPuzzle] Made " + id + " in " + millis + " ms over " + std::to_string(frames) +
                        (frames == 1 ? " frame" : " frames"));
    } else {
        host::Log::Error("[DailyPuzzle] Could not make the level of " + id);
        failedDays_.insert(DayNumber(date));
    }
    // Setting up a big board is a frame's work of its own: it gets a frame without a slice, once
    // its cells are made.
    if (pack != nullptr && workPerFrame > 0) {
        while (!MakeCellsAhead(cells)) co_await host::NextFrame{};
        co_await host::NextFrame{};
    }
    // Cleared before the callback, so its listeners find IsPreparing() false, whether the level
    // was made or given up.
    isPreparing_ = false;
    preparing_ = {};
    onPreparingChanged.Invoke();
    if (pack != nullptr)
        StartOnBoard(*pack);
    else
        host::Log::Warning("[DailyPuzzle] There is no daily level to play");
}

// levelFiles has to be filled before the first LevelDatas(), which builds its list from it just
// once. The returned pointer stays good while packs_ grows, since the map owns each pack through a
// unique_ptr. PlayDay gets here only for a day without a pack, so no pack in play is replaced.
PackInfo* DailyPuzzle::AddPack(const CivilDate& date, std::string text) {
    const std::string id = DailyPackId(date);
    auto pack = std::make_unique<PackInfo>();
    pack->packId = id;
    pack->packName = DailyTitle(date);
    pack->packDescription = FormatDate(date);
    pack->levelFiles.push_back(host::TextAsset::FromText(id + ".txt", std::move(text)));
    return packs_.insert_or_assign(DayNumber(date), std::move(pack)).first->second.get();
}

void DailyPuzzle::StartOnBoard(PackInfo& pack) {
    if (!GameManager::Exists()) {
        host::Log::Warning("[DailyPuzzle] There is no daily level to play");
        return;
    }
    // front() needs a non-empty list: the packs come from AddPack, which gives each one level
    // file.
    GameManager::Instance()->StartLevel(&pack, &pack.LevelDatas().front());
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
    if (!date) return;
    const std::int64_t day = DayNumber(*date);
    // Late means that none of three things holds: it is that day now, it was started on that day,
    // or it is already in the record. Day 100 started on day 100 and finished on day 101 goes on
    // to the record below; started on day 101 instead, it is only announced, and DailyArchive
    // keeps it.
    if (day != DayNumber(Today()) && !startedOnTheirDay_.contains(day) && !record_.IsSolved(day)) {
        onLateDaySolved.Invoke(day);
        return;
    }
    if (!record_.AddSolvedDay(day)) return;
    SaveManager::RecordChanged();
    host::Log::Info("[DailyPuzzle] Solved " + pack->packId + "; streak " + std::to_string(Streak()));
}

}  // namespace Larkspur::Tanglewire
