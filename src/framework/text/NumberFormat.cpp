/*
 * Writes integers and percentages from per-language styles chosen by StyleOf. FormatPercent wraps
 * the language's sign and spacing around the result of FormatInteger, so percentages are grouped
 * by the same rules.
 */
#include "framework/text/NumberFormat.h"

namespace Larkspur {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

struct NumberStyle {
    std::string_view groupSeparator = ",";
    // Fewest digits a number needs before it is grouped at all: 4 groups "1,234", 5 leaves it.
    size_t minDigitsToGroup = 4;
    std::string_view percentBefore;
    std::string_view percentAfter = "%";
};

// Only the part before the region counts, so "pt-BR" is styled as "pt". A language not listed gets
// the defaults of NumberStyle: "1,234" and "50%".
NumberStyle StyleOf(std::string_view language) {
    size_t cut = language.find_first_of("-_");
    std::string_view base = cut == std::string_view::npos ? language : language.substr(0, cut);
    if (base == "de") return {".", 4, "", "\xC2\xA0%"};
    if (base == "es") return {".", 5, "", "\xC2\xA0%"};
    if (base == "it") return {".", 4, "", "%"};
    if (base == "pt") return {".", 4, "", "%"};
    if (base == "tr") return {".", 4, "%", ""};
    if (base == "fr") return {kNarrowNoBreakSpace, 4, "", "\xE2\x80\xAF%"};
    if (base == "pl") return {kNoBreakSpace, 5, "", "%"};
    if (base == "ru") return {kNoBreakSpace, 4, "", "\xC2\xA0%"};
    return {};
}

}  // namespace

std::string FormatInteger(std::string_view language, long long n) {
    const NumberStyle style = StyleOf(language);
    const bool negative = n < 0;
    // Through unsigned so the most negative value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    // The minus is not counted: -1234 has four digits, fewer than the 5 "es" needs, and stays
    // "-1234".
    if (digits.size() < style.minDigitsToGroup) return out + digits;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in 1234567 at i = 1
        // (6 left) and i = 4 (3 left). Without i > 0, 123456 would begin with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += style.groupSeparator;
        out += digits[i];
    }
    return out;
}

std::string FormatPercent(std::string_view language, long long percent) {
    const NumberStyle style = StyleOf(language);
    return std::string(style.percentBefore) + FormatInteger(language, percent) +
           std::string(style.percentAfter);
}

}  // namespace Larkspur
