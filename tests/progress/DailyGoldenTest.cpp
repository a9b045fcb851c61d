// Every player gets the same board on the same day, in every version and on every platform: the
// day's level file is pinned here by its hash. A change to the generator, the prover or the daily
// seed that moves any of these is a change to the boards players already share.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "progress/DailyLevel.h"
#include "puzzle/TextHash.h"

namespace {

using namespace Larkspur::Tanglewire;

TEST(DailyGolden, EachDayKeepsItsBoard) {
    struct Day {
        CivilDate date;
        std::uint64_t hash;
    };
    // Each weekday (so each board size) twice, a leap day and turns of the year among them.
    static constexpr Day kDays[] = {
        {{2024, 2, 29}, 0x6b6a2a85265db3caULL},  {{2024, 12, 25}, 0xc185745c4ac1baf9ULL},
        {{2025, 1, 1}, 0x14898179ba095938ULL},   {{2025, 3, 30}, 0xca9adcdbcb03b84eULL},
        {{2025, 6, 16}, 0x40085b1ad4124ec7ULL},  {{2025, 7, 4}, 0x7b211bcad61943f5ULL},
        {{2025, 9, 13}, 0x349d5ce264859c93ULL},  {{2025, 11, 18}, 0xb6b77ccf2637a9b5ULL},
        {{2026, 1, 1}, 0x4ca1834f9d17f78dULL},   {{2026, 2, 28}, 0xa9fcf0b810e03da7ULL},
        {{2026, 5, 10}, 0x931a9938fb97bfffULL},  {{2026, 8, 17}, 0xccf942ac7ef84463ULL},
        {{2026, 10, 20}, 0x1f988ba345d11a94ULL}, {{2027, 3, 12}, 0x7ca827978ad31df8ULL},
    };
    for (const Day& day : kDays) {
        const auto text = DailyLevelText(day.date);
        ASSERT_TRUE(text.has_value()) << FormatDate(day.date);
        char actual[32];
        std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ULL", puzzletest::TextHash(*text));
        EXPECT_EQ(puzzletest::TextHash(*text), day.hash) << FormatDate(day.date) << " is now " << actual;
    }
}

}  // namespace
