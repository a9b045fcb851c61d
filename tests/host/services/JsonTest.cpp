/*
 * Pins down how JsonNode parses text and how forgivingly its nodes are read. Parsing is strict and
 * gives either a whole valid tree or an invalid node. Reading is lenient: a wrong kind, key or
 * index yields a zero value or another invalid node, so lookups can be chained without checks
 * between them. The tests also fix the order of keys, the treatment of repeated keys, the nesting
 * bound and how long nodes stay usable.
 */
#include "host/services/Json.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(JsonParse, ValidDocumentsGiveTheirKindOfRoot) {
    EXPECT_TRUE(JsonNode::Parse(R"({"a":1})").IsObject());
    EXPECT_TRUE(JsonNode::Parse("[1,2]").IsArray());
    EXPECT_TRUE(JsonNode::Parse(" \"text\" ").IsString());
    EXPECT_TRUE(JsonNode::Parse("-2.5e3").IsNumber());
    EXPECT_TRUE(JsonNode::Parse("false").IsBool());
    JsonNode null = JsonNode::Parse("null");
    // A parsed null is a real node. It is valid, unlike the result of a failed parse, which is
    // neither valid nor null.
    EXPECT_TRUE(null.IsValid());
    EXPECT_TRUE(null.IsNull());
}

TEST(JsonParse, BrokenTextGivesNothing) {
    // Common extensions such as comments, single quotes, trailing commas and NaN are refused, and
    // so is 1e400, which is too large for a double.
    for (const char* text : {"", "   ", "{", R"({"a":})", "[1,2,]", "{} trailing", "nul", "{'a':1}",
                             R"({"a":1} {"b":2})", "// note\n{}", "NaN", "1e400"}) {
        SCOPED_TRACE(text);
        JsonNode node = JsonNode::Parse(text);
        EXPECT_FALSE(node.IsValid());
        EXPECT_FALSE(node.IsNull());
        EXPECT_FALSE(node.IsObject());
        EXPECT_EQ(node.Count(), 0u);
        EXPECT_EQ(node.AsInt(), 0);
        EXPECT_FALSE(node["a"].IsValid());
    }
}

TEST(JsonParse, StopsAtTheEndOfTheViewNotAtATerminator) {
    std::string text = R"({"a":1}garbage)";
    // The first 7 characters are exactly the object. The next one is a 'g', so a reader that
    // looked past the view would fail here.
    EXPECT_TRUE(JsonNode::Parse(std::string_view(text).substr(0, 7)).IsObject());
    EXPECT_FALSE(JsonNode::Parse(text).IsValid());
}

// What each reader makes of each kind of node: save files rely on the missing cases reading
// as zero values, and on nothing here throwing.
TEST(JsonRead, LenientReadsOfEveryKind) {
    JsonNode root = JsonNode::Parse(R"({
        "int": 42, "neg": -7, "pos_frac": 3.9, "neg_frac": -3.9, "zero": 0,
        "huge": 1e20, "tiny": -1e20, "big_int": 9223372036854775807, "big_uint": 18446744073709551615,
        "yes": true, "no": false, "s_int": "12", "s_frac": "-3.9", "s_true": "true", "s_false": "false",
        "s_word": "hello", "s_pad": " 5", "s_nan": "nan", "empty": "", "null": null,
        "arr": [1, 2], "obj": {"k": 1}
    })");
    ASSERT_TRUE(root.IsObject());

    // The number rows show that AsInt drops the fraction towards zero (-3.9 gives -3) and clamps
    // what does not fit (1e20 gives INT_MAX, -1e20 gives INT_MIN), while AsString keeps large
    // integers digit for digit.
    struct Case {
        const char* key;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Conversions are not symmetric. The bool true reads as 1 through AsInt but as 0 through
    // AsDouble. A string is true only for "true", so "12" is false although the number 42 is true.
    // Numeric strings are converted, but a leading space or "nan" gives 0.
    const Case cases[] = {
        {"int", 42, 42, true, "42"},
        {"neg", -7, -7, true, "-7"},
        {"pos_frac", 3, 3.9, true, "3.9"},
        {"neg_frac", -3, -3.9, true, "-3.9"},
        {"zero", 0, 0, false, "0"},
        {"huge", INT_MAX, 1e20, true, "1e+20"},
        {"tiny", INT_MIN, -1e20, true, "-1e+20"},
        {"big_int", INT_MAX, 9223372036854775807.0, true, "9223372036854775807"},
        {"big_uint", INT_MAX, 18446744073709551615.0, true, "18446744073709551615"},
        {"yes", 1, 0, true, "true"},
        {"no", 0, 0, false, "false"},
        {"s_int", 12, 12, false, "12"},
        {"s_frac", -3, -3.9, false, "-3.9"},
        {"s_true", 0, 0, true, "true"},
        {"s_false", 0, 0, false, "false"},
        {"s_word", 0, 0, false, "hello"},
        {"s_pad", 0, 0, false, " 5"},
        {"s_nan", 0, 0, false, "nan"},
        {"empty", 0, 0, false, ""},
        {"null", 0, 0, false, ""},
        {"arr", 0, 0, false, ""},
        {"obj", 0, 0, false, ""},
        {"missing", 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        JsonNode node = root[c.key];
        // A null and a missing key read alike through every As method; only IsValid tells them
        // apart.
        EXPECT_EQ(node.IsValid(), std::string(c.key) != "missing");
        EXPECT_EQ(node.AsInt(), c.asInt);
        EXPECT_DOUBLE_EQ(node.AsDouble(), c.asDouble);
        EXPECT_EQ(node.AsBool(), c.asBool);
        EXPECT_EQ(node.AsString(), c.asString);
        // A value that is not an array reads as an empty one and is never wrapped into a single
        // element.
        EXPECT_EQ(node.AsArray().size(), std::string(c.key) == "arr" ? 2u : 0u);
    }
}

TEST(JsonRead, ObjectKeysKeepDocumentOrder) {
    JsonNode root = JsonNode::Parse(R"({"zeta":1,"alpha":2,"mid":3,"beta":{"y":0,"x":0}})");
    // This order is neither sorted nor reversed, so a container that sorts its keys would fail
    // here.
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    EXPECT_EQ(root["beta"].Keys(), (std::vector<std::string>{"y", "x"}));
    // Counts direct members only; the two inside "beta" are not included.
    EXPECT_EQ(root.Count(), 4u);
    EXPECT_TRUE(root.Has("mid"));
    EXPECT_FALSE(root.Has("Mid"));
    EXPECT_TRUE(root["zeta"].Keys().empty());
}

// A key given twice keeps its first place and its last value, in small objects and in ones big
// enough to index their keys while they are read.
TEST(JsonRead, AKeyGivenTwiceKeepsItsPlaceAndTakesItsLastValue) {
    // Gives objects of 3 and 23 distinct keys, to reach both ways of handling keys.
    for (int filler : {0, 20}) {
        SCOPED_TRACE(filler);
        std::string text = R"({"first":1,"twice":{"old":true})";
        std::vector<std::string> keys = {"first", "twice"};
        for (int i = 0; i < filler; ++i) {
            text += ",\"f" + std::to_string(i) + "\":" + std::to_string(i);
            keys.push_back("f" + std::to_string(i));
        }
        // The second value is of another kind, an array after an object, which shows that it
        // replaces the first one whole and nothing is merged.
        text += R"(,"twice":[7,8],"last":0})";
        keys.push_back("last");
        JsonNode root = JsonNode::Parse(text);
        EXPECT_EQ(root.Keys(), keys);
        EXPECT_EQ(root["twice"].AsArray().size(), 2u);
        std::vector<std::pair<std::string, JsonNode>> members = root.Members();
        ASSERT_EQ(members.size(), keys.size());
        // Still in second place, although the value that counts came near the end of the text.
        EXPECT_EQ(members[1].first, "twice");
        EXPECT_EQ(members[1].second[1].AsInt(), 8);
        EXPECT_EQ(members.back().first, "last");
    }
}

// Nesting is bounded, so a hostile file cannot run the reader (or what walks its tree) out of stack.
TEST(JsonParse, NestingDeeperThanTheBoundGivesNothing) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The bound is inclusive: exactly kMaxDepth levels parse, and one more fails the whole
    // document.
    EXPECT_TRUE(JsonNode::Parse(nested(JsonNode::kMaxDepth)).IsArray());
    EXPECT_FALSE(JsonNode::Parse(nested(JsonNode::kMaxDepth + 1)).IsValid());
    EXPECT_FALSE(JsonNode::Parse(nested(1000000)).IsValid());
    // With a bound of 2, the array is a third level inside two objects and fails. In the next line
    // the number 1 sits at that place and passes, since only containers count as levels.
    EXPECT_FALSE(JsonNode::Parse(R"({"a":{"b":[1]}})", 2).IsValid());
    EXPECT_TRUE(JsonNode::Parse(R"({"a":{"b":1}})", 2).IsObject());
}

TEST(JsonRead, NestedAccessByKeyAndIndex) {
    JsonNode level = JsonNode::Parse(
        R"({"rows":3,"cells":[[0,1,2],[2,1,0]],"line_coords":[[0,0,0,1],[1,1]],"meta":{"tags":["a","b"]}})");
    EXPECT_EQ(level["cells"].Count(), 2u);
    EXPECT_EQ(level["cells"][1][0].AsInt(), 2);
    EXPECT_EQ(level["line_coords"][0][3].AsInt(), 1);
    EXPECT_EQ(level["meta"]["tags"][1].AsString(), "b");

    std::vector<int> flat;
    for (const JsonNode& row : level["cells"].AsArray()) {
        for (const JsonNode& cell : row.AsArray()) {
            flat.push_back(cell.AsInt());
        }
    }
    EXPECT_EQ(flat, (std::vector<int>{0, 1, 2, 2, 1, 0}));

    // Every wrong turn gives nothing, and nothing stays nothing further down.
    EXPECT_FALSE(level["cells"][2].IsValid());
    // A string key does not index an array, even when it looks like a number.
    EXPECT_FALSE(level["cells"]["0"].IsValid());
    EXPECT_FALSE(level["rows"][0].IsValid());
    EXPECT_FALSE(level["rows"]["x"].IsValid());
    EXPECT_FALSE(level["nope"]["deeper"][3].IsValid());
    // An index does not pick an object's member by position either.
    EXPECT_FALSE(level[0].IsValid());
    EXPECT_EQ(level["rows"].Count(), 0u);
}

TEST(JsonRead, NodesOutliveTheRootTheyCameFrom) {
    JsonNode tags;
    std::vector<JsonNode> cells;
    {
        // The root is gone at the end of this block, so the nodes taken from it must keep the data
        // they refer to alive themselves, and so must copies of them.
        JsonNode root = JsonNode::Parse(R"({"meta":{"tags":["a","b"]},"cells":[7,8]})");
        tags = root["meta"]["tags"];
        cells = root["cells"].AsArray();
    }
    JsonNode copy = tags;
    EXPECT_EQ(copy[0].AsString(), "a");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].AsInt(), 8);
}

TEST(JsonRead, DefaultNodeIsNothing) {
    // Behaves like the result of a failed parse, so a node can be declared first and filled later.
    JsonNode node;
    EXPECT_FALSE(node.IsValid());
    EXPECT_FALSE(node.Has("a"));
    EXPECT_TRUE(node.Keys().empty());
    EXPECT_TRUE(node.AsArray().empty());
    EXPECT_EQ(node.AsString(), "");
}

TEST(JsonRead, StringsAreUnescaped) {
    JsonNode root = JsonNode::Parse(R"({"q":"say \"hi\"\n","u":"caf\u00e9"})");
    EXPECT_EQ(root["q"].AsString(), "say \"hi\"\n");
    EXPECT_EQ(root["u"].AsString(), "caf\xC3\xA9");
}

}  // namespace
}  // namespace host
