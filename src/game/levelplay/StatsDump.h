#pragma once
#include <string>

namespace Larkspur::Tanglewire {

// The dump's "stats" section: {"bundles":[{"name":…,"solved":N,"levels":N,"stars":N}],
// "perfect":N,"hints_used":N,"streak":N,"best_streak":N,"days_played":N}.
std::string StatsDumpJson();

}  // namespace Larkspur::Tanglewire
