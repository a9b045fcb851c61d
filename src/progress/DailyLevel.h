#pragma once
// The daily puzzle's level: made by the generator from the date alone, so every player gets the
// same board on the same day on any platform. Boards grow through the week, from 5 x 5 on Monday
// to 11 x 11 on Sunday (a 12 x 12 board takes several times longer to prove, too long for a frame
// on a phone). Each day is its own one-level pack "daily_YYYY-MM-DD" (its level has the same id),
// so completion and stars are kept per day like any pack's.
//
// Generation runs on the calling thread (the browser build has no others).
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

}  // namespace Larkspur::Tanglewire
