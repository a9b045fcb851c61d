/*
 * Checks that Random::Range repeats after reseeding, stays inside its half-open range, reaches
 * each value and copes with empty ranges. Seed and Range are static and work on shared state, so a
 * test that depends on the sequence seeds first.
 */
#include "host/services/Random.h"

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace host {
namespace {

std::vector<int> Draw(int count, int lo, int hi) {
    std::vector<int> draws;
    draws.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        draws.push_back(Random::Range(lo, hi));
    }
    return draws;
}

TEST(Random, SameSeedGivesSameDraws) {
    Random::Seed(1234);
    std::vector<int> first = Draw(64, 0, 1000);
    Random::Seed(1234);
    EXPECT_EQ(Draw(64, 0, 1000), first);
    Random::Seed(1235);
    EXPECT_NE(Draw(64, 0, 1000), first);
}

TEST(Random, DrawsStayInTheHalfOpenRangeAndReachEveryValue) {
    Random::Seed(7);
    struct Case {
        int lo, hi;
    };
    // The last two ranges touch the limits of int, where careless arithmetic would overflow.
    // [INT_MAX - 4, INT_MAX) holds four values, ending at INT_MAX - 1.
    for (Case c : {Case{0, 1}, Case{0, 2}, Case{0, 5}, Case{-3, 3}, Case{INT_MAX - 4, INT_MAX},
                   Case{INT_MIN, INT_MIN + 4}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::set<int> seen;
        for (int value : Draw(2000, c.lo, c.hi)) {
            ASSERT_GE(value, c.lo);
            ASSERT_LT(value, c.hi);
            seen.insert(value);
        }
        // The widest range has 6 values, so 2000 draws missing one of them is practically
        // impossible.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo));
    }
}

TEST(Random, EmptyRangeReturnsLo) {
    for (auto [lo, hi] :
         {std::pair{5, 5}, std::pair{5, 4}, std::pair{0, INT_MIN}, std::pair{INT_MAX, INT_MAX}}) {
        EXPECT_EQ(Random::Range(lo, hi), lo);
    }
}

}  // namespace
}  // namespace host
