/*
 * Pins down the behaviour of the static helpers in Utilities: number, text and list functions,
 * file searches, display scaling and pointer queries. Most cases compare a result with a literal.
 * The display and pointer tests also change process-wide state in host::Display and host::Input,
 * and they put it back or reset it so that later tests are not affected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/log/Utilities.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using Larkspur::Utilities;
namespace fs = std::filesystem;

TEST(UtilitiesTest, GcdTriesEveryDivisorDownToTwo) {
    struct Case {
        int a, b, gcd;
    };
    // Zero and negative arguments give 1, where mathematics would give 5 for (0, 5) and 4 for (-4,
    // 8).
    for (Case c : {Case{12, 18, 6}, Case{0, 5, 1}, Case{7, 7, 7}, Case{9, 28, 1}, Case{-4, 8, 1}})
        EXPECT_EQ(Utilities::GCD(c.a, c.b), c.gcd) << c.a << "," << c.b;
}

TEST(UtilitiesTest, CharToLowerTouchesOnlyAsciiCapitals) {
    EXPECT_EQ(Utilities::CharToLower('A'), 'a');
    EXPECT_EQ(Utilities::CharToLower('Z'), 'z');
    // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they catch a range check that is
    // off by one.
    for (char c : {'a', '5', '@', '[', '_'}) EXPECT_EQ(Utilities::CharToLower(c), c);
    EXPECT_EQ(Utilities::CharToLower(U'\u00C9'), U'\u00C9');  // É
    EXPECT_EQ(Utilities::CharToLower(U'Q'), U'q');
}

TEST(UtilitiesTest, CompareListsConsumesBothLists) {
    // The order differs but each value occurs equally often, which is what counts as equal. The
    // lists are named variables because the call empties them.
    std::vector<int> a{1, 2, 2}, b{2, 1, 2};
    EXPECT_TRUE(Utilities::CompareLists(a, b));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());

    std::vector<int> c{1, 2}, d{1, 3};
    EXPECT_FALSE(Utilities::CompareLists(c, d));
    std::vector<int> e{1}, f{1, 1};
    EXPECT_FALSE(Utilities::CompareLists(e, f));
}

TEST(UtilitiesTest, ParseCsvSplitsLinesThenFieldsWithoutTrimming) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Utilities::ParseCSVFile("a,b\nc", ','), (Rows{{"a", "b"}, {"c"}}));
    // Lines end at the newline alone, so the carriage return stays in the last field, as does the
    // space before b. A lone separator yields two empty fields.
    EXPECT_EQ(Utilities::ParseCSVFile("a; b\r\n;", ';'), (Rows{{"a", " b\r"}, {"", ""}}));
}

TEST(UtilitiesTest, Md5OfAsciiBytesWithOtherCharactersAsQuestionMarks) {
    EXPECT_EQ(Utilities::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utilities::CalculateMD5Hash("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // In UTF-8 the accented letter takes two bytes, yet it matches a single question mark, so the
    // replacement is made per character and not per byte.
    EXPECT_EQ(Utilities::CalculateMD5Hash("a\u00e9c"), Utilities::CalculateMD5Hash("a?c"));
    EXPECT_EQ(Utilities::CalculateMD5Hash("a?c"), "ff837799da536ae8d7da6e1dca1115e8");
}

TEST(UtilitiesTest, ListHelpers) {
    std::vector<int> items{1, 2, 3, 4};
    EXPECT_EQ(Utilities::Map(items, [](int i) { return std::to_string(i * 10); }),
              (std::vector<std::string>{"10", "20", "30", "40"}));
    // Filter drops the items the predicate accepts, in place: 2 and 4 go, 1 and 3 stay.
    Utilities::Filter(items, [](int i) { return i % 2 == 0; });
    EXPECT_EQ(items, (std::vector<int>{1, 3}));

    testsupport::LogCapture log;
    Utilities::PrintList(std::vector<std::string>{"x", "y"});
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "x, y"));
}

TEST(UtilitiesTest, RotateIsCounterClockwise) {
    host::Vec2 r = Utilities::Rotate({1, 0}, 90);
    // The sine and cosine are rounded, so the result is compared with a tolerance.
    EXPECT_NEAR(r.x, 0, 1e-5);
    EXPECT_NEAR(r.y, 1, 1e-5);
}

TEST(UtilitiesTest, FindFileGoesDepthFirstAndGetFilesBreadthFirst) {
    fs::path root = testsupport::ScratchDir("utilities-files");
    // Files left by an earlier run would show up in the exact lists below.
    fs::remove_all(root);
    for (const char* file : {"a/deep/target.txt", "b/target.json", "b/other.txt", "top.txt"}) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "x";
    }
    // The name is given without its extension. The match under a/deep wins over the shallower one
    // in b because a is searched to the bottom first.
    EXPECT_EQ(Utilities::FindFile("target", root.string()), (root / "a/deep/target.txt").string());
    EXPECT_EQ(Utilities::FindFile("missing", root.string()), std::nullopt);
    // Results come level by level: the root's file, then the one in b, then the one two folders
    // down.
    EXPECT_EQ(Utilities::GetFilesRecursively(root.string(), "*.txt"),
              (std::vector<std::string>{(root / "top.txt").string(), (root / "b/other.txt").string(),
                                        (root / "a/deep/target.txt").string()}));
    EXPECT_TRUE(Utilities::GetFilesRecursively((root / "nowhere").string(), "*").empty());
}

TEST(UtilitiesTest, PlatformGapsReturnDefaults) {
    host::Scene scene;
    testsupport::LogCapture log;
    EXPECT_EQ(Utilities::CallExternalAndroid<int>("getVersion"), 0);
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Warning,
                     "[Utilities] CallExternalAndroid is not available on this platform: getVersion"));
    EXPECT_EQ(Utilities::GetCanvasCamera(*scene.CreateNode("n")), nullptr);

    // The display settings are global, so they are kept here and restored after the checks.
    int width = host::Display::Width(), height = host::Display::Height();
    float dpi = host::Display::Dpi();
    host::Display::Set(540, 1920, 160);  // narrower than the layout: width decides the scale
    // The scale is 540 / 1080 = 0.5, and the world height is then 1920 / 0.5 = 3840.
    EXPECT_FLOAT_EQ(Utilities::WorldWidth(), 1080);
    EXPECT_FLOAT_EQ(Utilities::WorldHeight(), 3840);
    EXPECT_FLOAT_EQ(Utilities::XScale(), 0.5f);
    host::Display::Set(width, height, dpi);

    Larkspur::Texture t = Utilities::CreateTexture(2, 3, host::Color(1, 0, 0, 0.5f));
    // Two by three gives six pixels. Alpha is in the top byte, where 0.5 of 255 rounds to 0x80,
    // followed by full red and no green or blue.
    EXPECT_EQ(t.pixels, std::vector<uint32_t>(6, 0x80FF0000u));
}

// The pointer helpers read the first touch and the mouse button; the mouse's position never.
TEST(UtilitiesTest, PointerHelpersFollowTheFirstTouchAndTheMouseButton) {
    using host::Input;
    enum class Step { MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, EndFrame };
    struct Case {
        Step step;
        bool down, up, none;
        host::Vec2 position;
    };
    // The rows form one sequence, each building on the input state left by the rows before. A
    // released mouse counts as none at once, while a lifted touch is still read until EndFrame,
    // which also sets the position back to zero.
    const Case cases[] = {
        {Step::MouseDown, true, false, false, {0, 0}},    {Step::EndFrame, false, false, false, {0, 0}},
        {Step::MouseUp, false, true, true, {0, 0}},       {Step::EndFrame, false, false, true, {0, 0}},
        {Step::TouchDown, true, false, false, {40, 60}},  {Step::EndFrame, false, false, false, {40, 60}},
        {Step::TouchMove, false, false, false, {41, 62}}, {Step::TouchUp, false, true, false, {43, 65}},
        {Step::EndFrame, false, false, true, {0, 0}},
    };
    Input::Reset();
    EXPECT_TRUE(Utilities::MouseNone());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (c.step) {
            case Step::MouseDown:
                // A position other than zero, so the check would fail if the mouse's place were
                // ever reported.
                Input::PointerDown(Input::kMousePointerId, {5, 5});
                break;
            case Step::MouseUp:
                Input::PointerUp(Input::kMousePointerId, {6, 6});
                break;
            case Step::TouchDown:
                // The id is 3 and not 0, since the first touch is found by its place among the
                // touches and not by its number.
                Input::PointerDown(3, c.position);
                break;
            case Step::TouchMove:
                Input::PointerMove(3, c.position);
                break;
            case Step::TouchUp:
                Input::PointerUp(3, c.position);
                break;
            case Step::EndFrame:
                Input::EndFrame();
                break;
        }
        // Asked after each step without changing anything, so the four answers can be read in any
        // order.
        EXPECT_EQ(Utilities::MouseDown(), c.down);
        EXPECT_EQ(Utilities::MouseUp(), c.up);
        EXPECT_EQ(Utilities::MouseNone(), c.none);
        EXPECT_EQ(Utilities::MousePosition(), c.position);
    }
    // Leaves no pointer state behind for other tests in the process.
    Input::Reset();
}

}  // namespace
