#include "progress/DailyLevel.h"

#include "puzzle/PuzzleText.h"
#include "puzzle/Random.h"

namespace Larkspur::Tanglewire {

namespace {

// Mixed into the day number so the daily boards are not the first levels of a plain seeded run.
constexpr std::uint64_t kDailySalt = 0x7461'6E67'6C65'6461ULL;
// Further indices tried, in order, should a day's first level not come out.
constexpr int kLevelTries = 4;

}  // namespace

std::string DailyPackId(const CivilDate& date) {
    return std::string(kDailyPackPrefix) + FormatDate(date);
}

bool IsDailyPackId(std::string_view packId) {
    return packId.starts_with(kDailyPackPrefix);
}

std::string DailyTitle(const CivilDate& date) {
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return std::string("DAILY ") + kMonths[date.month - 1] + " " + std::to_string(date.day);
}

GeneratorOptions DailyOptions(const CivilDate& date) {
    GeneratorOptions options;
    options.rows = options.cols = 5 + Weekday(date);
    options.seed = PuzzleRandom::Derive(kDailySalt, static_cast<std::uint64_t>(DayNumber(date)));
    options.threads = 1;
    return options;
}

std::optional<std::string> DailyLevelText(const CivilDate& date) {
    const GeneratorOptions options = DailyOptions(date);
    for (int index = 0; index < kLevelTries; ++index)
        if (std::optional<GeneratedLevel> level = GenerateLevel(options, index))
            return LevelFileText(DailyPackId(date), level->puzzle, level->solution);
    return std::nullopt;
}

}  // namespace Larkspur::Tanglewire
