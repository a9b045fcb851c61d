#include <gtest/gtest.h>

#include "host/render/RichText.h"
#include "host/render/TextLayout.h"

namespace {

using host::Color;

// Every character is half the size wide and lines are the size high: layouts become exact.
struct MonoMeasure : host::TextMeasure {
    // At size 10 a character is 5 wide, or 10 in bold.
    float Width(std::string_view s, float size, bool bold) const override {
        return static_cast<float>(s.size()) * size * 0.5f * (bold ? 2.0f : 1.0f);
    }
    float LineHeight(float size, bool) const override { return size; }
};

const Color kWhite = Color::White();
const Color kRed = Color::FromHex("#FF0000");

TEST(RichTextTest, ColourTagsBecomeSpans) {
    struct Case {
        const char* text;
        std::string plain;
        size_t spans;
    };
    // Spans count stretches of one colour, so the nested case has five, one per letter. An
    // unclosed tag colours to the end of the text. Tags that cannot be read, such as one with five
    // hex digits, stay in the plain text and start no span.
    const Case cases[] = {
        {"plain", "plain", 1},
        {"<color=#FF0000>red</color> tail", "red tail", 2},
        {"a<color=#00FF0080>b<color=#0000FF>c</color>d</color>e", "abcde", 5},
        {"<color=#FF0000>never closed", "never closed", 1},
        {"<color=red>x</color>", "<color=red>x</color>", 1},  // not a colour we read: kept as written
        {"stray</color>", "stray</color>", 1},
        {"<color=#12345>x", "<color=#12345>x", 1},
    };
    for (const Case& c : cases) {
        auto rich = host::RichText::Parse(c.text, kWhite);
        EXPECT_EQ(rich.plain, c.plain) << c.text;
        EXPECT_EQ(rich.spans.size(), c.spans) << c.text;
    }
}

TEST(RichTextTest, NestedTagsRestoreOuterColourAndKeepElementAlpha) {
    auto rich = host::RichText::Parse("a<color=#00FF0080>b<color=#0000FF>c</color>d</color>e",
                                      kWhite.WithAlpha(0.5f));
    EXPECT_EQ(rich.ColorAt(0), kWhite.WithAlpha(0.5f));
    Color green = rich.ColorAt(1);
    EXPECT_FLOAT_EQ(green.g, 1);
    EXPECT_NEAR(green.a, 0.5f * 128 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(rich.ColorAt(2).b, 1);
    EXPECT_EQ(rich.ColorAt(3), green);
    EXPECT_EQ(rich.ColorAt(4), kWhite.WithAlpha(0.5f));
    // Without rich text the tags are ordinary characters.
    auto raw = host::RichText::Parse("<color=#FF0000>x</color>", kWhite, false);
    EXPECT_EQ(raw.plain, "<color=#FF0000>x</color>");
}

host::TextStyle Style(host::TextAnchor a, bool wrap = true) {
    host::TextStyle s;
    s.pixelSize = 10;
    s.alignment = a;
    s.wrap = wrap;
    return s;
}

TEST(TextLayoutTest, WrapsAtSpacesAndKeepsLongWordsWhole) {
    MonoMeasure m;
    // 5 px per character in a 50 px box: ten characters a line.
    auto layout = host::TextLayout::Build("one two three fourteenchars x\nnext", kWhite,
                                          Style(host::TextAnchor::UpperLeft), {50, 100}, m);
    std::vector<std::string> lines;
    for (auto& r : layout.runs) lines.push_back(r.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "fourteenchars", "x", "next"}));
    EXPECT_EQ(layout.lineCount, 5);
    EXPECT_FLOAT_EQ(layout.runs[4].offset.y, 40);
    EXPECT_FLOAT_EQ(layout.size.x, 65);  // the long word overflows the box

    auto single = host::TextLayout::Build("one two three", kWhite, Style(host::TextAnchor::UpperLeft, false),
                                          {20, 10}, m);
    EXPECT_EQ(single.lineCount, 1);
}

TEST(TextLayoutTest, AShrinkingTextKeepsOneLineAtTheLargestWholeSizeThatFits) {
    MonoMeasure m;
    struct Case {
        const char* text;
        float box, minSize, size;
    };
    // 5 px a character at size 10, so "LEVEL pebble_100" (16 characters) is 80 px wide.
    const Case cases[] = {
        {"LEVEL pebble_100", 100, 6, 10},  // fits: the size stands
        {"LEVEL pebble_100", 64, 6, 8},    // 8 px: 64 wide
        {"LEVEL pebble_100", 63, 6, 7},    // a whole size below, not 7.9
        {"LEVEL pebble_100", 20, 6, 6},    // no smaller than the minimum, even if too wide then
        {"one\ntwo three", 40, 4, 8},      // each paragraph on its line: the widest counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.box));
        host::TextStyle style = Style(host::TextAnchor::MiddleCenter);
        style.minPixelSize = c.minSize;
        auto layout = host::TextLayout::Build(c.text, kWhite, style, {c.box, 100}, m);
        EXPECT_FLOAT_EQ(layout.pixelSize, c.size);
        EXPECT_EQ(layout.lineCount, std::string(c.text).find('\n') == std::string::npos ? 1 : 2);
    }
    // Lines too high for the box shrink too.
    host::TextStyle style = Style(host::TextAnchor::MiddleCenter);
    style.minPixelSize = 2;
    EXPECT_FLOAT_EQ(host::TextLayout::Build("a\nb", kWhite, style, {100, 10}, m).pixelSize, 5);
}

TEST(TextLayoutTest, LargerTextTakesTheBiggestStepThatKeepsItsLinesInItsBox) {
    MonoMeasure m;
    struct Case {
        const char* text;
        float boxWidth, boxHeight, size;
    };
    // Authored at 16 (8 px a character, 16 high), up to 1.25 times: 20, else 18, else 16.
    const Case cases[] = {
        {"abcd", 100, 40, 20},     // room to spare
        {"abcd", 38, 40, 18},      // 40 px wide at 20 is too wide, 36 at 18 fits
        {"abcd", 33, 40, 16},      // neither step fits: as authored
        {"ab cd", 45, 40, 18},     // at 20 it would wrap onto a second line
        {"a\nb", 100, 36, 18},     // two lines 40 high at 20 leave the box
        {"abcdefgh", 40, 40, 16},  // too wide as authored: it goes no further out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.boxWidth) + " x " +
                     std::to_string(c.boxHeight));
        host::TextStyle style = Style(host::TextAnchor::MiddleCenter);
        style.pixelSize = 16;
        const int lines =
            host::TextLayout::Build(c.text, kWhite, style, {c.boxWidth, c.boxHeight}, m).lineCount;
        style.grow = 1.25f;
        auto layout = host::TextLayout::Build(c.text, kWhite, style, {c.boxWidth, c.boxHeight}, m);
        EXPECT_FLOAT_EQ(layout.pixelSize, c.size);
        EXPECT_EQ(layout.lineCount, lines);
    }
}

TEST(TextLayoutTest, AlignsInAllNineAnchors) {
    MonoMeasure m;
    struct Case {
        host::TextAnchor anchor;
        float x, y;
    };
    // "abcd" is 20 x 10 in a 100 x 50 box.
    const Case cases[] = {
        {host::TextAnchor::UpperLeft, 0, 0},      {host::TextAnchor::UpperCenter, 40, 0},
        {host::TextAnchor::UpperRight, 80, 0},    {host::TextAnchor::MiddleLeft, 0, 20},
        {host::TextAnchor::MiddleCenter, 40, 20}, {host::TextAnchor::MiddleRight, 80, 20},
        {host::TextAnchor::LowerLeft, 0, 40},     {host::TextAnchor::LowerCenter, 40, 40},
        {host::TextAnchor::LowerRight, 80, 40},
    };
    for (const Case& c : cases) {
        auto layout = host::TextLayout::Build("abcd", kWhite, Style(c.anchor), {100, 50}, m);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_FLOAT_EQ(layout.runs[0].offset.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.runs[0].offset.y, c.y) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayoutTest, ColourRunsFollowEachOtherAndLineSpacingSpreadsLines) {
    MonoMeasure m;
    host::TextStyle style = Style(host::TextAnchor::UpperLeft);
    style.lineSpacing = 1.5f;
    // Runs on a line start where the previous one ends: "ab" is 10 px wide, so "cd" starts at 10
    // and "ef" at 20. The line break starts a fourth run, even though the colour stays white.
    auto layout = host::TextLayout::Build("ab<color=#FF0000>cd</color>ef\ngh", kWhite, style, {100, 100}, m);
    ASSERT_EQ(layout.runs.size(), 4u);
    EXPECT_EQ(layout.runs[1].text, "cd");
    EXPECT_EQ(layout.runs[1].color, kRed);
    EXPECT_FLOAT_EQ(layout.runs[1].offset.x, 10);
    EXPECT_FLOAT_EQ(layout.runs[2].offset.x, 20);
    EXPECT_EQ(layout.runs[2].color, kWhite);
    // Spacing stretches the advance between lines to 10 x 1.5 = 15 but adds nothing below the
    // last, so the height is 15 + 10 = 25.
    EXPECT_FLOAT_EQ(layout.runs[3].offset.y, 15);
    EXPECT_FLOAT_EQ(layout.size.y, 25);  // one spaced advance plus the last line's height
}

}  // namespace

// A text that does not fit its box shrinks, no further than the floor: a label (a box under three
// lines high) onto one line, a paragraph until its lines fit the box; one that fits stays as it is.
TEST(TextLayoutTest, TextsShrinkToTheirBoxDownToTheFloor) {
    struct Case {
        const char* what;
        const char* text;
        host::Vec2 box;
        float pixelSize, lines;
    };
    // 20 px type with a 12 px floor; a character is half the size wide.
    const Case cases[] = {
        {"a label that fits", "abcd", {100, 30}, 20, 1},
        {"a label too wide", "abcdefghij", {80, 30}, 16, 1},                      // one line at 16 px
        {"a label at the floor", "abcdefghijklmnop", {80, 30}, 12, 1},            // still 96 px wide
        {"a label too long for one line", "abcdefgh ijklmnop", {80, 30}, 15, 2},  // two lines fit at 15 px
        {"a label too long for its lines", "abcdefgh ijklmnop qrstuvwx", {80, 30}, 12, 1},
        {"a paragraph that wraps", "aaaa bbbb cccc", {60, 70}, 20, 3},
        {"a paragraph too long", "aaaa bbbb cccc dddd eeee", {60, 70}, 14, 5},  // five lines fit at 14 px
    };
    for (const Case& c : cases) {
        host::TextStyle style;
        style.pixelSize = 20;
        style.floorPixelSize = 12;
        const host::TextLayout layout = host::TextLayout::Build(c.text, kWhite, style, c.box, MonoMeasure{});
        EXPECT_EQ(layout.pixelSize, c.pixelSize) << c.what;
        EXPECT_EQ(layout.lineCount, c.lines) << c.what;
    }
}
