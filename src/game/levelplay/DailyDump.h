#pragma once
// The "daily" section of the script driver's state dump, as compact JSON text:
//   {"date":"YYYY-MM-DD","level_id":id or null,"solved_today":bool,"streak":N,"best_streak":N,
//    "solved_days":["YYYY-MM-DD",...]}
// or null without the daily puzzle. The date is the one the game plays (--date or the device's).
#include <string>

namespace Larkspur::Tanglewire {

std::string DailyDumpJson();
// The "archive" section: the archive's days, today first,
//   [{"date":"YYYY-MM-DD","solved":bool,"late":bool},...]
// or null without the archive.
std::string ArchiveDumpJson();

}  // namespace Larkspur::Tanglewire
