#pragma once
// Calendar dates for the daily puzzle: "YYYY-MM-DD" in and out, and day numbers (days since
// 1970-01-01 in the proleptic Gregorian calendar) for counting streaks across months and years.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Larkspur::Tanglewire {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Exactly "YYYY-MM-DD" (years 1970 to 9999) naming a real day; none otherwise.
std::optional<CivilDate> ParseDate(std::string_view text);
std::string FormatDate(const CivilDate& date);

std::int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDay(std::int64_t dayNumber);
// 0 for Monday up to 6 for Sunday.
int Weekday(const CivilDate& date);

// The date on the device's own clock and time zone.
CivilDate LocalToday();

}  // namespace Larkspur::Tanglewire
