#pragma once
// The "daily" section of the script driver's state dump, as compact JSON text:
//   {"date":"YYYY-MM-DD","level_id":id or null,"solved_today":bool,"streak":N,"best_streak":N,
//    "solved_days":["YYYY-MM-DD",...]}
// or null without the daily puzzle. The date is the one the game plays (--date or the device's).
#include <string>

namespace Larkspur::Tanglewire {

std::string DailyDumpJson();

}  // namespace Larkspur::Tanglewire
