// OrderedMap keeps first-added order through removals, and finds every key where it now stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/OrderedMap.h"

namespace {

using Larkspur::Tanglewire::OrderedMap;

std::vector<std::string> Keys(const OrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMapTest, RemovingAndTakingKeepTheOrderAndEveryLookup) {
    OrderedMap<std::string, int> map;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(map.Add("k" + std::to_string(i), i));
    // A duplicate key is refused and the first value stays, so k3 keeps 3 and not 99.
    EXPECT_FALSE(map.Add("k3", 99));
    EXPECT_EQ(*map.Find("k3"), 3);

    EXPECT_TRUE(map.Remove("k1"));
    EXPECT_FALSE(map.Remove("k1"));
    EXPECT_EQ(map.Take("k4"), 4);
    // Taking a missing key gives a default value, 0 for int, where the first call gave the stored
    // 4.
    EXPECT_EQ(map.Take("k4"), 0);
    map["k1"] = 10;  // back, at the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"k0", "k2", "k3", "k5", "k1"}));
    // Removing k1 and k4 moves later entries forward, k5 from position 5 to 3, so a lookup that
    // kept old positions would fail here.
    for (const auto& [key, value] : map) {
        ASSERT_NE(map.Find(key), nullptr) << key;
        EXPECT_EQ(*map.Find(key), value) << key;
    }
    EXPECT_EQ(map.Find("k4"), nullptr);
    EXPECT_FALSE(map.Contains("k4"));

    const OrderedMap<std::string, int> copy = map;
    // The copy must hold its own entries and lookup, so clearing the original leaves it at 5.
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find("k0"), nullptr);
    EXPECT_EQ(copy.Size(), 5u);
    EXPECT_EQ(*copy.Find("k5"), 5);
}

}  // namespace
