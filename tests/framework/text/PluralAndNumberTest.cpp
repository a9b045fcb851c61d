/*
 * Checks plural categories and number formatting against tables of expected results. Each test
 * walks its table and passes every row's language and numbers to the functions under test, sharing
 * no state with the other test. Mismatches are reported with EXPECT and name the language and
 * number, so one wrong row does not hide the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/NumberFormat.h"
#include "framework/text/PluralRules.h"

using namespace Larkspur;

namespace {

struct PluralCase {
    const char* language;
    const char* category;
    std::vector<long long> examples;  // the CLDR integer samples of that category
};

}  // namespace

TEST(PluralRules, EveryShippedLanguageSortsTheCldrSamples) {
    // English, German and Turkish can share this list because 1000000 is still "other" there;
    // Spanish, Italian, French and Brazilian Portuguese put the millions in "many" and need lists
    // of their own.
    const std::vector<long long> englishOther{0, 2, 3, 10, 11, 16, 100, 1000, 10000, 100000, 1000000};
    // Polish and Russian part ways at numbers such as 21, which is "many" in Polish but "one" in
    // Russian. The "xx" row expects "other" even for 1, so a language without rules must not fall
    // back to the English ones.
    const PluralCase cases[] = {
        {"en", "one", {1}},
        {"en", "other", englishOther},
        {"de", "one", {1}},
        {"de", "other", englishOther},
        {"tr", "one", {1}},
        {"tr", "other", englishOther},
        {"es", "one", {1}},
        {"es", "many", {1000000, 2000000}},
        {"es", "other", {0, 2, 16, 100, 1000, 10000, 100000}},
        {"it", "one", {1}},
        {"it", "many", {1000000}},
        {"it", "other", {0, 2, 16, 100, 1000, 10000, 100000}},
        {"fr", "one", {0, 1}},
        {"fr", "many", {1000000}},
        {"fr", "other", {2, 17, 100, 1000, 10000, 100000}},
        {"pt-BR", "one", {0, 1}},
        {"pt-BR", "many", {1000000}},
        {"pt-BR", "other", {2, 17, 100, 1000, 10000, 100000}},
        {"pl", "one", {1}},
        {"pl", "few", {2, 3, 4, 22, 23, 24, 32, 34, 42, 54, 62, 102, 1002}},
        {"pl", "many", {0, 5, 11, 12, 14, 19, 21, 25, 100, 111, 112, 1000, 10000}},
        {"ru", "one", {1, 21, 31, 41, 51, 61, 71, 81, 101, 1001}},
        {"ru", "few", {2, 3, 4, 22, 23, 24, 32, 34, 42, 54, 62, 102, 1002}},
        {"ru", "many", {0, 5, 11, 12, 14, 19, 20, 100, 111, 112, 1000, 10000}},
        {"xx", "other", {0, 1, 2}},
    };
    for (const PluralCase& c : cases)
        for (long long n : c.examples)
            EXPECT_EQ(PluralCategoryName(PluralCategoryOf(c.language, n)), c.category)
                << c.language << " " << n;
}

TEST(NumberFormat, GroupsAndPercentPerLanguage) {
    // UTF-8 bytes of the no-break space U+00A0 and, below, the narrow no-break space U+202F.
    const std::string nbsp = "\xC2\xA0";
    const std::string narrow = "\xE2\x80\xAF";
    struct Case {
        const char* language;
        long long n;
        std::string integer;
        std::string percent;
    };
    // The number is already a percentage: 50 gives "50%", with no scaling. Spanish and Polish
    // group only from five digits, so 1234 stays whole while 12345 is split.
    const Case cases[] = {
        {"en", 999, "999", "999%"},
        {"en", 1234567, "1,234,567", "1,234,567%"},
        {"en", -1234, "-1,234", "-1,234%"},
        {"de", 1234, "1.234", "1.234" + nbsp + "%"},
        {"es", 1234, "1234", "1234" + nbsp + "%"},
        {"es", 12345, "12.345", "12.345" + nbsp + "%"},
        {"pt-BR", 1234, "1.234", "1.234%"},
        {"it", 50, "50", "50%"},
        {"fr", 1234, "1" + narrow + "234", "1" + narrow + "234" + narrow + "%"},
        {"pl", 1234, "1234", "1234%"},
        {"pl", 12345, "12" + nbsp + "345", "12" + nbsp + "345%"},
        {"ru", 1234, "1" + nbsp + "234", "1" + nbsp + "234" + nbsp + "%"},
        {"tr", 1234, "1.234", "%1.234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatInteger(c.language, c.n), c.integer) << c.language << " " << c.n;
        EXPECT_EQ(FormatPercent(c.language, c.n), c.percent) << c.language << " " << c.n;
    }
    // The smallest long long has no positive counterpart, so a formatter that simply negates it
    // would overflow.
    EXPECT_EQ(FormatInteger("en", -9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
}
