/*
 * Checks the conversion of save values to JSON text: key order, nesting, string escaping, bytes
 * that are not UTF-8, and the mode that escapes quotes. Where the exact text matters the output is
 * compared with a literal or a string built alongside. Where only the meaning matters it is read
 * back with nlohmann::json, so a mistake in the writer is not hidden by a matching mistake in its
 * own reader.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <nlohmann/json.hpp>
#include <random>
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
    // False asks for plain JSON; true, used in the last test, escapes the result for use inside
    // another JSON string.
    for (const Case& c : cases) EXPECT_EQ(Utilities::ConvertToJsonString(c.value, false), c.json);
}

TEST(JsonWriterTest, SettingAKeyAgainKeepsItsPlace) {
    SaveMap record{{"placed_line_segments", SaveList{}}, {"num_moves", 1}};
    // Replaces the value in place, while the new key after it goes to the end.
    record.Set("num_moves", 4);
    record.Set("id", "level_1");
    EXPECT_EQ(Utilities::ConvertToJsonString(record, false),
              R"({"placed_line_segments":[],"num_moves":4,"id":"level_1"})");

    // The same in a map big enough to index its keys, copied on the way as records are.
    SaveMap big;
    std::string expected;
    // Builds the expected text alongside the map, already with the later change to k20 in it.
    for (int i = 0; i < 40; ++i) {
        big.Set("k" + std::to_string(i), i);
        expected += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) +
                    "\":" + (i == 20 ? "\"again\"" : std::to_string(i));
    }
    SaveMap copy = big;
    copy.Set("k20", "again");
    // Indexing with an absent key appends it, which makes 41 entries.
    copy["new"] = true;
    EXPECT_EQ(copy.Size(), 41u);
    ASSERT_NE(copy.Find("k39"), nullptr);
    EXPECT_EQ(*copy.Find("k39")->Get<long long>(), 39);
    EXPECT_EQ(copy.Find("k40"), nullptr);
    EXPECT_EQ(Utilities::ConvertToJsonString(copy, false), "{" + expected + ",\"new\":true}");
    // The change went to the copy only; the original still holds 20. Integers are read back as
    // long long although they were set as int.
    EXPECT_EQ(*big.Find("k20")->Get<long long>(), 20);
}

// The page runs on a small stack: however deep a value nests, writing it needs no more.
TEST(JsonWriterTest, DeepNestingIsWrittenOnASmallStack) {
    constexpr int kDepth = 5000;
    SaveValue value = SaveMap{};
    // Even steps add one list, odd steps a list inside a map, so 5000 steps nest 7500 levels
    // around the empty map.
    for (int i = 0; i < kDepth; ++i) {
        SaveList list;
        // Moving keeps a step cheap; copying would duplicate the whole tree built so far each
        // time.
        list.push_back(std::move(value));
        if (i % 2 == 0) {
            value = std::move(list);
            continue;
        }
        SaveMap map;  // Set moves the value in, where a brace list would copy all of it
        map.Set("x", std::move(list));
        value = std::move(map);
    }
    struct Job {
        const SaveValue* value;
        std::string json;
    } job{&value, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 128 KiB over 7500 levels leaves about 17 bytes a level, too little for one function call per
    // level.
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* arg) -> void* {
                      auto* j = static_cast<Job*>(arg);
                      j->json = Utilities::ConvertToJsonString(*j->value, false);
                      return nullptr;
                  },
                  &job),
              0);
    // The thread writes into the local job, so it must have ended before the result is read or the
    // job goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);

    std::string expected = "{}";
    // Wraps in the same order as above: step 0 gives [{}] and step 1 gives {"x":[[{}]]}.
    for (int i = 0; i < kDepth; ++i)
        expected = i % 2 == 0 ? "[" + expected + "]" : "{\"x\":[" + expected + "]}";
    EXPECT_EQ(job.json, expected);
}

TEST(JsonWriterTest, EveryStringRoundTripsThroughAnIndependentParser) {
    // The string with a NUL is given its length of 9, since construction from a plain literal
    // would stop after "nul".
    const std::vector<std::string> strings = {
        "plain_id",
        "say \"hi\"",
        "C:\\path\\",
        "two\nlines\r\n\ttab",
        std::string("nul\0bell\x07", 9),
        "h\u00e9llo \u2713 \U0001D11E",
    };
    SaveMap map;
    // Using the text as key and value sends it through both places where strings are written.
    for (size_t i = 0; i < strings.size(); ++i) map.Set(strings[i], strings[i]);
    std::string json = Utilities::ConvertToJsonString(map, false);
    EXPECT_EQ(json.find('\n'), std::string::npos);

    nlohmann::json parsed = nlohmann::json::parse(json);
    ASSERT_EQ(parsed.size(), strings.size());
    for (const std::string& s : strings) EXPECT_EQ(parsed.at(s).get<std::string>(), s);
}

TEST(JsonWriterTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // The six-character escape as it appears in the output, not the encoded character itself.
    const std::string r = "\\ufffd";
    struct Case {
        std::string bytes, json;
    };
    // One replacement stands for one bad byte and not for a whole sequence: the cut-short pair e2
    // 9c gives two. Text after a bad byte is kept, as the b in the first case shows.
    const std::vector<Case> cases = {
        {"a\xff"
         "b\xc3",
         "a" + r + "b" + r},
        {"\xf8\xa5\xa9", r + r + r},  // lead bytes past 0xF4 start nothing
        {"\xf5\x80\x80\x80", r + r + r + r},
        {"\xc0\xaf", r + r},                                               // overlong two-byte form
        {"\xe0\x80\xaf", r + r + r},                                       // overlong three-byte form
        {"\xf0\x80\x80\xaf", r + r + r + r},                               // overlong four-byte form
        {"\xed\xa0\x80", r + r + r},                                       // a surrogate half
        {"\xf4\x90\x80\x80", r + r + r + r},                               // past U+10FFFF
        {"\xe2\x9c", r + r},                                               // cut short
        {"\xe2\x9c\x93\xf4\x8f\xbf\xbf", "\xe2\x9c\x93\xf4\x8f\xbf\xbf"},  // valid edges stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Utilities::ConvertToJsonString(SaveValue(c.bytes), false), "\"" + c.json + "\"");
        EXPECT_EQ(Utilities::ConvertToJsonString(SaveMap{{c.bytes, 1}}, false), "{\"" + c.json + "\":1}");
    }
}

// Whatever bytes a saveable hands over (a level id from a file, say), the file parses.
TEST(JsonWriterTest, RandomBytesAlwaysWriteJsonThatAnIndependentParserReads) {
    // A fixed seed repeats the same inputs, so a failure can be reproduced.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> length(0, 12), anyByte(0, 255), highByte(0x80, 0xFF);
    // About 80% of the bytes end up at 0x80 or above (0.6 + 0.4 * 0.5), which makes broken and
    // partial sequences frequent.
    std::bernoulli_distribution high(0.6);
    for (int run = 0; run < 20000; ++run) {
        std::string bytes;
        for (int n = length(random); n > 0; --n)
            bytes += static_cast<char>(high(random) ? highByte(random) : anyByte(random));
        std::string json = Utilities::ConvertToJsonString(SaveMap{{bytes, bytes}}, false);
        // With exceptions off, a failed parse returns a discarded value, so the assertion can
        // print the text.
        nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "bytes written as " << json;
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed.begin().key(), parsed.begin().value().get<std::string>());
        // Text that the parser's own writer accepts as UTF-8 comes back byte for byte.
        bool valid = true;
        // dump() throws a type_error on invalid UTF-8, which makes it an independent judge of the
        // input.
        try {
            (void)nlohmann::json(bytes).dump();
        } catch (const nlohmann::json::type_error&) {
            valid = false;
        }
        if (valid) {
            EXPECT_EQ(parsed.begin().key(), bytes);
        }
    }
}

TEST(JsonWriterTest, QuoteEscapesMakeTextThatSitsInsideAJsonString) {
    EXPECT_EQ(Utilities::ConvertToJsonString(SaveMap{{"a", "b"}, {"n", 1}}, true),
              R"({\"a\":\"b\",\"n\":1})");

    // Quotes inside a value are already escaped once in the inner text. Escaping only quotes again
    // would turn \" into \\", which ends the outer string early, so backslashes have to be doubled
    // too.
    SaveMap tricky{{"k", "quote \" and \\ slash"}};
    std::string inner = Utilities::ConvertToJsonString(tricky, false);
    std::string outer = Utilities::ConvertToJsonString(tricky, true);
    EXPECT_EQ(nlohmann::json::parse("\"" + outer + "\"").get<std::string>(), inner);
}

}  // namespace
