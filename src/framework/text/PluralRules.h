#pragma once
// Plural categories of the languages the game ships, for whole numbers (every count the game
// shows is one). Small hand-written rules instead of a locale library: the page has no room for
// one, and nine languages need only a few lines each.
#include <string_view>

namespace Larkspur {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// The category of `n` in `language` ("en", "pt-BR", ...); "other" for a language with no rules.
PluralCategory PluralCategoryOf(std::string_view language, long long n);

// "zero", "one", "two", "few", "many", "other": the keys of a plural entry in a string table.
std::string_view PluralCategoryName(PluralCategory category);

}  // namespace Larkspur
