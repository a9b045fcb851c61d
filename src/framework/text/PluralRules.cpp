/*
 * Chooses a plural category from the base language and the count without its sign, so -1 counts
 * like 1. Languages that share a rule share a branch, and PluralCategoryName turns the result into
 * the key a string table uses for that form. Zero and Two have names, but no rule here returns
 * them.
 */
#include "framework/text/PluralRules.h"

namespace Larkspur {

namespace {

// The base language without its region: "pt-BR" and "pt_BR" read as "pt".
std::string_view BaseLanguage(std::string_view language) {
    size_t cut = language.find_first_of("-_");
    return cut == std::string_view::npos ? language : language.substr(0, cut);
}

// 2000000 qualifies and 1500000 does not; 0 needs its own test because its remainder is 0 too.
bool IsMillionMultiple(long long i) {
    return i != 0 && i % 1000000 == 0;
}

// Polish and Russian share the few/many split by the last two digits.
bool IsFew(long long i) {
    // 22 is few (d = 2, dd = 22), while 12 is not: its d is also 2, but dd falls within 12 to 14.
    long long d = i % 10;
    long long dd = i % 100;
    return d >= 2 && d <= 4 && !(dd >= 12 && dd <= 14);
}

}  // namespace

PluralCategory PluralCategoryOf(std::string_view language, long long n) {
    const long long i = n < 0 ? -n : n;
    const std::string_view base = BaseLanguage(language);
    if (base == "en" || base == "de" || base == "tr")
        return i == 1 ? PluralCategory::One : PluralCategory::Other;
    if (base == "es" || base == "it") {
        if (i == 1) return PluralCategory::One;
        return IsMillionMultiple(i) ? PluralCategory::Many : PluralCategory::Other;
    }
    if (base == "fr" || base == "pt") {
        if (i == 0 || i == 1) return PluralCategory::One;
        return IsMillionMultiple(i) ? PluralCategory::Many : PluralCategory::Other;
    }
    if (base == "pl") {
        if (i == 1) return PluralCategory::One;
        return IsFew(i) ? PluralCategory::Few : PluralCategory::Many;
    }
    if (base == "ru") {
        // Russian goes by the last digits, so 21 is One where Polish gives Many; 11 is Many in
        // both.
        if (i % 10 == 1 && i % 100 != 11) return PluralCategory::One;
        return IsFew(i) ? PluralCategory::Few : PluralCategory::Many;
    }
    return PluralCategory::Other;
}

std::string_view PluralCategoryName(PluralCategory category) {
    switch (category) {
        case PluralCategory::Zero:
            return "zero";
        case PluralCategory::One:
            return "one";
        case PluralCategory::Two:
            return "two";
        case PluralCategory::Few:
            return "few";
        case PluralCategory::Many:
            return "many";
        case PluralCategory::Other:
            break;
    }
    return "other";
}

}  // namespace Larkspur
