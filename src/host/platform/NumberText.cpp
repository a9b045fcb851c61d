/*
 * Converts floating-point numbers to and from text by one of two routes chosen at compile time.
 * Where the library defines __cpp_lib_to_chars, the public functions use from_chars and to_chars;
 * elsewhere they forward to the portable namespace. The portable parser checks the grammar before
 * strtod or strtof computes the value. The portable formatter finds the fewest digits that read
 * back, lays them out as fixed and as scientific text, and returns the shorter.
 */
#include "host/platform/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace host {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only a is folded, so b has to be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The grammar std::from_chars accepts for the general format; strtod alone would also take
// blanks, '+' and hexadecimal.
bool IsPlainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::string_view rest = s.substr(i);
    if (EqualsNoCase(rest, "inf") || EqualsNoCase(rest, "infinity") || EqualsNoCase(rest, "nan")) return true;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not.
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        // "1e" is refused here; from_chars would stop after the 1 and fail the whole-text check
        // too.
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

template <class T>
std::optional<T> PortableParse(std::string_view text) {
    if (!IsPlainNumber(text)) return std::nullopt;
    std::string copy(text);  // strtod wants the terminator
    errno = 0;
    char* end = nullptr;
    T value;
    // A float is parsed directly, since narrowing a double would round twice and could give a
    // neighbouring value.
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // ERANGE can also accompany a subnormal result, which is kept. "1e999" overflows and is
    // refused, while a spelled "inf" sets no error and passes.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

#if defined(__cpp_lib_to_chars)
template <class T>
std::optional<T> StandardParse(std::string_view text) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the pointer check is what refuses
    // "12x".
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}
#endif

}  // namespace

namespace portable {

std::optional<double> ParseDouble(std::string_view text) {
    return PortableParse<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return PortableParse<float>(text);
}

std::string FormatDouble(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back exactly.
    char sci[40];
    // Precision p prints p + 1 significant digits, and 17 digits identify any double, so a match
    // comes by p = 16. 1500 fails at p = 0 ("2e+03") and stops at p = 1 ("1.5e+03").
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision, value);
        if (std::strtod(sci, nullptr) == value) break;
    }
    // sci is "[-]d[.ddd]e±XX": split into sign, digits and exponent.
    std::string_view s(sci);
    // The sign comes from the printed text, so negative zero keeps its minus.
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());

    std::string scientific(1, digits[0]);
    if (digits.size() > 1) scientific += '.' + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += expText;

    std::string fixed;
    int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        // 0.00012 has digits "12" and exponent -4, so three zeros go in between. Its "1.2e-04" is
        // also seven characters long, and the tie goes to fixed.
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        // A whole number prints exactly, every digit, as the standard writer does.
        char whole[330];
        // The largest double has 309 digits before the point, which fits in whole.
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else {
        // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<size_t>(exponent + 1));
    }
    if (value == 0) fixed = "0";
    std::string sign = negative ? "-" : "";
    // Both forms would carry the same sign, so comparing them without it is enough: 100000 loses
    // to "1e+05".
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::optional<double> ParseDouble(std::string_view text) {
    return StandardParse<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return StandardParse<float>(text);
}
std::string FormatDouble(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-1.7976931348623157e+308".
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
#else
std::optional<double> ParseDouble(std::string_view text) {
    return portable::ParseDouble(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return portable::ParseFloat(text);
}
std::string FormatDouble(double value) {
    return portable::FormatDouble(value);
}
#endif

}  // namespace host
