/*
 * Holds the portable number writer and reader to the same results as the ones they replace, over
 * fixed tables and seeded random values. Written numbers are compared as text with std::to_chars;
 * read ones first by whether the text is accepted, then by value. The last test covers the reader
 * that fills a variable and answers with a bool.
 */
#include "host/platform/NumberText.h"

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace host {
namespace {

// Without a precision, to_chars gives the shortest text that reads back to the same double. That
// is at most 24 characters, so 40 bytes always hold it.
std::string StandardText(double value) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The portable writer stands in where the standard one is missing, so it must write the same text.
TEST(NumberText, PortableFormatMatchesTheStandardOne) {
    const double table[] = {0.0,       -0.0,    1.0,       -1.0,           0.1,
                            0.2 + 0.1, 1.5,     100.0,     123456789012.0, 1e16,
                            1e20,      1e21,    1e22,      1e-5,           0.0001,
                            1.25e-7,   3.14159, 1e308,     5e-324,         2.5e-3,
                            1234.5,    9.99e15, 1e100,     -7e-300,        12345678901234567890.0,
                            0.5,       60.0,    1.0 / 60.0};
    for (double v : table) {
        SCOPED_TRACE(StandardText(v));
        EXPECT_EQ(portable::FormatDouble(v), StandardText(v));
    }
    std::mt19937_64 bits(42);
    std::uniform_real_distribution<double> plain(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        // Random bits read as a double spread over all exponents, which a uniform range hardly
        // touches; the second value covers everyday sizes up to 1000.
        uint64_t raw = bits();
        double any;
        std::memcpy(&any, &raw, sizeof any);
        for (double v : {any, plain(bits)}) {
            if (!std::isfinite(v)) continue;
            ASSERT_EQ(portable::FormatDouble(v), StandardText(v));
        }
    }
}

TEST(NumberText, PortableParseAcceptsWhatTheStandardOneAccepts) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The whole text must be used up: "1e" fails because its exponent has no digits, and "1e999"
    // because it exceeds the range of a double.
    const Case cases[] = {{"42", true},    {"-3.9", true}, {".5", true},   {"1.", true},     {"1e3", true},
                          {"1E-3", true},  {"inf", true},  {"-nan", true}, {"", false},      {"-", false},
                          {"+1", false},   {" 1", false},  {"1 ", false},  {"0x10", false},  {"1e", false},
                          {"1e+", false},  {"e5", false},  {".", false},   {"1.2.3", false}, {"1e999", false},
                          {"12abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<double> portableValue = portable::ParseDouble(c.text);
        std::optional<double> value = ParseDouble(c.text);
        EXPECT_EQ(portableValue.has_value(), c.accepted);
        ASSERT_EQ(value.has_value(), c.accepted);
        // NaN never equals itself, so "inf" and "-nan" are checked for acceptance only.
        if (c.accepted && std::isfinite(*value)) {
            EXPECT_EQ(*portableValue, *value);
            EXPECT_EQ(*portable::ParseFloat(c.text), *ParseFloat(c.text));
        }
    }
}

TEST(NumberText, FiniteNumbersReadWhole) {
    double d = 7;
    EXPECT_TRUE(ParseFiniteNumber("2.5", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(ParseFiniteNumber("inf", d));
    EXPECT_FALSE(ParseFiniteNumber("2.5x", d));
    // The refused texts left d at the last number read.
    EXPECT_EQ(d, 2.5);
    int n = 0;
    EXPECT_TRUE(ParseFiniteNumber("-12", n));
    EXPECT_EQ(n, -12);
    // An int target refuses a fraction instead of cutting it to 1.
    EXPECT_FALSE(ParseFiniteNumber("1.5", n));
    EXPECT_FALSE(ParseFiniteNumber("", n));
}

}  // namespace
}  // namespace host
