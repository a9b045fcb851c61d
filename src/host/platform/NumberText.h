#pragma once
// Floating-point numbers to and from text, always in the "C" style and without locale: whole-text
// parsing as std::from_chars does it, and the shortest text that reads back as the same double, as
// std::to_chars does it. Some standard libraries (the WebAssembly one) lack the floating-point
// overloads; there the portable versions below stand in, and they are compiled everywhere so the
// desktop tests can hold them to the standard ones.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace host {

// The number the whole text spells ("42", "-3.9", ".5", "1e3", "inf", "nan"), like std::from_chars
// with the general format: no leading blanks or '+', no hexadecimal. Nothing when anything is left
// over or the value is out of range.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The shortest round-trip text of a finite double, fixed or scientific whichever is shorter
// (fixed on a tie), like std::to_chars(first, last, value).
std::string FormatDouble(double value);

// Reads the whole text as a finite number of type T (integral or floating point); false leaves
// `out` as it was.
template <class T>
bool ParseFiniteNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        std::optional<T> value;
        if constexpr (std::is_same_v<T, float>)
            value = ParseFloat(text);
        else
            value = ParseDouble(text);
        if (!value || !std::isfinite(*value)) return false;
        out = *value;
        return true;
    } else {
        T value{};
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return false;
        out = value;
        return true;
    }
}

namespace portable {
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::string FormatDouble(double value);
}  // namespace portable

}  // namespace host
