#pragma once
// The texts a player sees, in the language in use. Every label, button, popup and caption asks
// here by a stable id ("home.play", "level_complete.next"); log lines, save keys, ids and driver
// names never do, so they read the same in every language.
//
// English is always loaded: an id a language lacks falls back to it (logged once per id), and a
// language whose file is missing or broken is refused with a log line and English is used. The
// pseudo-language "qps" is English with every text bracketed and lengthened by 40 %, so a text
// that skips the table or a box too tight for a longer language shows at a glance.
//
// One language for the whole run, chosen before the scene is built (texts are set when screens
// are built). Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace Larkspur {

class StringTable;

class Strings {
public:
    static constexpr std::string_view kEnglish = "en";
    static constexpr std::string_view kPseudo = "qps";
    // The languages the game ships, in the order the Preferences panel offers them.
    static constexpr std::string_view kShipped[] = {"en", "es", "pt-BR", "fr", "de", "it", "pl", "tr", "ru"};

    // Loads assets/strings/<language>.json; false (and English in use) when it cannot.
    static bool Use(std::string_view language);
    // The language in use ("en" until Use says otherwise).
    static const std::string& Language();

    // The text of `id`; for a plural entry its "other" form. An id no table has gives the id.
    static std::string Get(std::string_view id);
    // The text of `id` for outside data that carries its own English (the catalogue's names): an
    // id no table has quietly gives `fallback`.
    static std::string GetOr(std::string_view id, std::string_view fallback);
    // The text of `id` with {0}, {1}, ... replaced by `args`.
    static std::string Format(std::string_view id, const std::vector<std::string>& args);
    // The form of `id` that suits `count` in the language in use, with {0} the count written
    // as a number (unless `args` gives {0} itself, e.g. wrapped in a colour tag).
    static std::string Plural(std::string_view id, long long count, std::vector<std::string> args = {});
    static std::string Number(long long n);
    static std::string Percent(long long percent);

    // The first of `preferred` (locale names such as "de_DE.UTF-8", "pt-BR", "fr") the game
    // ships a table for, matched exactly and then by base language; "en" when none is.
    static std::string Resolve(const std::vector<std::string>& preferred);
    // "de_DE.UTF-8@euro" -> "de-DE"; "C" and "POSIX" -> "".
    static std::string NormalizeLocale(std::string_view locale);
    // Whether assets/strings/ holds a table for `language` (the pseudo-language always counts).
    static bool IsShipped(std::string_view language);

    // The table of `language` as the game would use it (pseudo built from English); nothing when
    // the file is missing or broken. For checks over every shipped table.
    static const StringTable* TableOf(std::string_view language);
    // Drops every loaded table and goes back to English (tests that point the assets elsewhere).
    static void Forget();
};

// The pseudo-language form of an English text: "[Play ~~]" (tags and placeholders kept whole).
std::string PseudoText(std::string_view english);

}  // namespace Larkspur
