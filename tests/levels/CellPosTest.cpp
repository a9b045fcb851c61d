/*
 * Checks that the equality, text form and hash of CellPos agree, which is what lets a position
 * serve as a key in unordered containers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

#include "levels/CellPos.h"

namespace levelstest {

using Larkspur::Tanglewire::CellPos;

TEST(CellPosTest, EqualityHashAndText) {
    struct Case {
        CellPos a, b;
        bool equal;
        const char* textA;
    };
    // Swapped coordinates and a difference in just one coordinate must both compare unequal. The
    // last row takes the 32-bit limits through the text form, where the minimum needs a sign and
    // ten digits.
    const Case cases[] = {
        {{2, 7}, {2, 7}, true, "2_7"},
        {{2, 7}, {7, 2}, false, "2_7"},
        {{7, 2}, {7, 3}, false, "7_2"},
        {{-1, 0}, {-1, 0}, true, "-1_0"},
        {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()},
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
         false,
         "-2147483648_-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.Equals(&c.b), c.equal);
        EXPECT_EQ(c.a.ToString(), c.textA);
        // The hash is the text form's, however the text is made.
        EXPECT_EQ(c.a.GetHashCode(), std::hash<std::string>{}(c.textA));
        if (c.equal) {
            EXPECT_EQ(std::hash<CellPos>{}(c.a), std::hash<CellPos>{}(c.b));
        }
    }
    EXPECT_FALSE(CellPos(2, 7).Equals(nullptr));
}

TEST(CellPosTest, WorksAsASetKey) {
    std::unordered_set<CellPos> cells{{2, 7}, {7, 2}};
    EXPECT_EQ(cells.count(CellPos(2, 7)), 1u);
    EXPECT_EQ(cells.count(CellPos(2, 2)), 0u);
    // insert reports false when an equal position is already in the set, so a separately built (7,
    // 2) must match the stored one.
    EXPECT_FALSE(cells.insert(CellPos(7, 2)).second);
}

}  // namespace levelstest
