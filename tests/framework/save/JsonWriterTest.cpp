#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/log/Utilities.h"

namespace {

using Larkspur::SaveList;
using Larkspur::SaveMap;
using Larkspur::SaveValue;
using Larkspur::Utilities;

TEST(JsonWriterTest, WritesEachKindCompactlyWithKeysInInsertionOrder) {
    struct Case {
        SaveValue value;
        std::string json;
    };
    std::vector<Case> cases = {
        {SaveMap{}, "{}"},
        {SaveMap{{"star_amount", 3}, {"hints", std::vector<int>{}}}, R"({"star_amount":3,"hints":[]})"},
        {SaveMap{{"zeta", 1}, {"alpha", 2}, {"mid", 3}}, R"({"zeta":1,"alpha":2,"mid":3})"},
        {std::vector<std::vector<int>>{{0, 1, 0, 2}, {3, 3}}, "[[0,1,0,2],[3,3]]"},
        {SaveMap{{"on", true}, {"off", false}, {"n", -42}, {"id", "p1"}},
         R"({"on":true,"off":false,"n":-42,"id":"p1"})"},
        {SaveList{SaveMap{{"pack_id", "p1"}, {"num_stars_earned", 2}}, SaveValue()},
         R"([{"pack_id":"p1","num_stars_earned":2},null])"},
        {0.5, "0.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::ConvertToJsonString(c.value, false), c.json);
}

TEST(JsonWriterTest, SettingAKeyAgainKeepsItsPlace) {
    SaveMap record{{"placed_line_segments", SaveList{}}, {"num_moves", 1}};
    record.Set("num_moves", 4);
    record.Set("id", "level_1");
    EXPECT_EQ(Utilities::ConvertToJsonString(record, false),
              R"({"placed_line_segments":[],"num_moves":4,"id":"level_1"})");
}

TEST(JsonWriterTest, EveryStringRoundTripsThroughAnIndependentParser) {
    const std::vector<std::string> strings = {
        "plain_id",
        "say \"hi\"",
        "C:\\path\\",
        "two\nlines\r\n\ttab",
        std::string("nul\0bell\x07", 9),
        "h\u00e9llo \u2713 \U0001D11E",
    };
    SaveMap map;
    for (size_t i = 0; i < strings.size(); ++i) map.Set(strings[i], strings[i]);
    std::string json = Utilities::ConvertToJsonString(map, false);
    EXPECT_EQ(json.find('\n'), std::string::npos);

    nlohmann::json parsed = nlohmann::json::parse(json);
    ASSERT_EQ(parsed.size(), strings.size());
    for (const std::string& s : strings) EXPECT_EQ(parsed.at(s).get<std::string>(), s);
}

TEST(JsonWriterTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    std::string json = Utilities::ConvertToJsonString(SaveValue(std::string("a\xff"
                                                                            "b\xc3")),
                                                      false);
    EXPECT_EQ(json, "\"a\\ufffdb\\ufffd\"");
    EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), "a\ufffdb\ufffd");
}

TEST(JsonWriterTest, QuoteEscapesMakeTextThatSitsInsideAJsonString) {
    EXPECT_EQ(Utilities::ConvertToJsonString(SaveMap{{"a", "b"}, {"n", 1}}, true),
              R"({\"a\":\"b\",\"n\":1})");

    SaveMap tricky{{"k", "quote \" and \\ slash"}};
    std::string inner = Utilities::ConvertToJsonString(tricky, false);
    std::string outer = Utilities::ConvertToJsonString(tricky, true);
    EXPECT_EQ(nlohmann::json::parse("\"" + outer + "\"").get<std::string>(), inner);
}

}  // namespace
