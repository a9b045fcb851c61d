#pragma once
// Whole numbers and percentages written the way each shipped language writes them: its
// thousands separator, whether a four-digit number is grouped at all, and where the percent
// sign goes. The game's numbers are small counts, so there are no decimals.
#include <string>
#include <string_view>

namespace Larkspur {

// 1234567 in "en" is "1,234,567", in "de" "1.234.567", in "fr" "1 234 567" (narrow no-break
// spaces); "es" and "pl" leave four-digit numbers ungrouped ("1234").
std::string FormatInteger(std::string_view language, long long n);

// 50 in "en" is "50%", in "de" "50 %" (a no-break space), in "tr" "%50".
std::string FormatPercent(std::string_view language, long long percent);

}  // namespace Larkspur
