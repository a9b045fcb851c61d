/*
 * Converts dates between text, year/month/day fields and a running day number, using integer
 * arithmetic throughout; only LocalToday reads the clock and time zone. ParseDate is the one place
 * that checks its input, so the other functions take fields that already name a real day.
 * DayNumber and DateOfDay undo each other, and Weekday is derived from the day number.
 */
#include "progress/DailyDate.h"

#include <cstdio>
#include <ctime>

namespace Larkspur::Tanglewire {

namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; ParseDate tests that before it calls.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Refuses signs and spaces too. Overflow isn't tested: callers pass at most four characters.
bool ReadDigits(std::string_view text, int& value) {
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
    // The length test comes first, which keeps the two index reads and the later substr calls in
    // range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CivilDate date;
    if (!ReadDigits(text.substr(0, 4), date.year) || !ReadDigits(text.substr(5, 2), date.month) ||
        !ReadDigits(text.substr(8, 2), date.day))
        return std::nullopt;
    if (date.year < 1970 || date.month < 1 || date.month > 12) return std::nullopt;
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::string FormatDate(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Days from civil and back: the era-based conversion, exact for every Gregorian date.
std::int64_t DayNumber(const CivilDate& date) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month;
    // Days since 1 March: 31 December gives (153 * 9 + 2) / 5 + 30 = 305.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDay(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing: day 1460, a 29 February, gives 1459 / 365 = 3, not
    // 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int Weekday(const CivilDate& date) {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const std::int64_t shifted = (DayNumber(date) + 3) % 7;
    // The remainder keeps its sign before 1970: day -4 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(shifted < 0 ? shifted + 7 : shifted);
}

CivilDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace Larkspur::Tanglewire
