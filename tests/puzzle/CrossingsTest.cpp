#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "puzzle/Crossings.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

// Points named by letters around a circle: equal letters may pair, upper case must pair,
// lower case may stay alone.
bool Pairs(const std::string& points) {
    const int count = static_cast<int>(points.size());
    std::vector<bool> must;
    std::vector<bool> pairable(static_cast<size_t>(count * count), false);
    for (int a = 0; a < count; ++a) {
        must.push_back(std::isupper(static_cast<unsigned char>(points[static_cast<size_t>(a)])) != 0);
        for (int b = 0; b < count; ++b) {
            const auto la = std::tolower(static_cast<unsigned char>(points[static_cast<size_t>(a)]));
            const auto lb = std::tolower(static_cast<unsigned char>(points[static_cast<size_t>(b)]));
            pairable[static_cast<size_t>(a * count + b)] = a != b && la == lb;
        }
    }
    return NonCrossingPairingExists(count, must, pairable);
}

TEST(CrossingsTest, BracketLikePairings) {
    struct Case {
        const char* points;
        bool pairs;
    };
    const Case cases[] = {
        {"", true},
        {"A", false},
        {"a", true},
        {"AA", true},
        {"ABAB", false},
        {"ABBA", true},
        // The circle has no start: the same chords read from another point.
        {"BAAB", true},
        {"BABA", false},
        // A point free to stay alone does not rescue a crossing of two that must pair.
        {"AbAB", false},
        {"AbaB", false},
        // One free point among several of a colour picks the partner that leaves no crossing.
        {"ABaBA", true},
        {"AaBAB", false},
        {"ABCCBA", true},
        {"ABCACB", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Pairs(c.points), c.pairs) << c.points;
}

}  // namespace puzzletest
