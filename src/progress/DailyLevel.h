#pragma once
// The daily puzzle's level: made by the generator from the date alone, so every player gets the
// same board on the same day on any platform. Boards grow through the week, from 5 x 5 on Monday
// to 11 x 11 on Sunday (a 12 x 12 board takes several times longer to prove, too long for a frame
// on a phone). Each day is its own one-level pack "daily_YYYY-MM-DD" (its level has the same id),
// so completion and stars are kept per day like any pack's.
//
// Generation runs on the calling thread (the browser build has no others), whole or in slices.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "progress/DailyDate.h"
#include "puzzle/Generator.h"

namespace Larkspur::Tanglewire {

inline constexpr std::string_view kDailyPackPrefix = "daily_";

std::string DailyPackId(const CivilDate& date);
bool IsDailyPackId(std::string_view packId);
// The day's puzzle as the game's header names it: "DAILY DEC 24".
std::string DailyTitle(const CivilDate& date);

// The generator's options for that day: size from the weekday, seed from the day number.
GeneratorOptions DailyOptions(const CivilDate& date);

// The day's level file (id line and body); none only if the generator could not make one.
std::optional<std::string> DailyLevelText(const CivilDate& date);

// The work the game gives the day's level in one frame (SteppedLevel's units): at most about 2 ms
// on a desktop core (the longest slices are single covers, which are never split), so even a
// throttled phone stays well inside a frame. Counted in work, not time, so the level is ready in
// the same frame on every machine and every run; the slowest Sunday takes about 30 frames.
inline constexpr std::uint64_t kDailyWorkPerFrame = 800;

// DailyLevelText taken in slices of work: the same text however it is sliced.
class SteppedDailyLevel {
public:
    explicit SteppedDailyLevel(const CivilDate& date);
    ~SteppedDailyLevel();
    SteppedDailyLevel(const SteppedDailyLevel&) = delete;
    SteppedDailyLevel& operator=(const SteppedDailyLevel&) = delete;

    // Does up to about `work` more units; true once the text is made or every try failed.
    bool Advance(std::uint64_t work);
    bool IsDone() const { return isDone_; }
    // The level file, once done (none when it could not be made; moved out: call once).
    std::optional<std::string> TakeText() { return std::move(text_); }

private:
    CivilDate date_;
    GeneratorOptions options_;
    int index_ = 0;
    std::unique_ptr<SteppedLevel> level_;
    std::optional<std::string> text_;
    bool isDone_ = false;
};

}  // namespace Larkspur::Tanglewire
