/*
 * Turns a date into the text of one level file and names the pack it belongs to. DailyOptions
 * derives size and seed from the date alone, SteppedDailyLevel feeds them to the generator in
 * slices, and DailyLevelText is the same stepping run to its end in one call.
 */
#include "progress/DailyLevel.h"

#include "framework/text/Strings.h"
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
    std::string month = std::to_string(date.month);
    // The text keys use two-digit months: March looks up "daily.month_03".
    if (month.size() < 2) month.insert(0, "0");
    return Strings::Format("daily.title", {Strings::Get("daily.month_" + month), Strings::Number(date.day)});
}

GeneratorOptions DailyOptions(const CivilDate& date) {
    GeneratorOptions options;
    options.rows = options.cols = 5 + Weekday(date);
    options.seed = PuzzleRandom::Derive(kDailySalt, static_cast<std::uint64_t>(DayNumber(date)));
    options.threads = 1;
    return options;
}

std::optional<std::string> DailyLevelText(const CivilDate& date) {
    SteppedDailyLevel level(date);
    level.Advance(~std::uint64_t{0});
    return level.TakeText();
}

SteppedDailyLevel::SteppedDailyLevel(const CivilDate& date)
    : date_(date), options_(DailyOptions(date)), level_(std::make_unique<SteppedLevel>(options_, 0)) {}

SteppedDailyLevel::~SteppedDailyLevel() = default;

bool SteppedDailyLevel::Advance(std::uint64_t work) {
    std::uint64_t used = 0;
    while (!isDone_) {
        // The budget counts only once some work is done, so even a call with work 0 moves the
        // level on.
        if (used > 0 && used >= work) return false;
        const std::uint64_t before = level_->Work();
        // A failed try leaves its remaining budget to the next: with work 800 and 300 used, the
        // next index gets 500. The 1 is reached only when work is 0.
        const bool made = level_->Advance(work > used ? work - used : 1);
        used += level_->Work() - before;
        if (!made) return false;
        if (std::optional<GeneratedLevel> level = level_->TakeLevel()) {
            text_ = LevelFileText(DailyPackId(date_), level->puzzle, level->solution);
            isDone_ = true;
        } else if (++index_ < kLevelTries) {
            level_ = std::make_unique<SteppedLevel>(options_, index_);
        } else {
            // Indices 0 to 3 have all failed: the level is done with text_ still empty, which is
            // what TakeText then returns.
            isDone_ = true;
        }
    }
    return true;
}

}  // namespace Larkspur::Tanglewire
