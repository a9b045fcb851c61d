/*
 * Runs the string lookups, which are static and shared by the whole process, against JSON tables
 * written to a scratch folder. The fixture points the resource root at that folder, writes an
 * English table and has Strings forget what it held. A test then writes the other tables it needs
 * before it calls Use or Resolve. Since the root and the language in use outlive a test, TearDown
 * resets both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/text/StringTable.h"
#include "framework/text/Strings.h"
#include "host/platform/Resources.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace Larkspur;

namespace {

// An assets folder of the test's own with the given tables under strings/.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::ScratchDir("strings");
        // A table left in the folder from before would change the outcome: a stray "xx" table,
        // say, would make a language available that a test expects to be absent.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "strings");
        // Must be read before SetRoot replaces it, or TearDown would have nothing to restore.
        previousRoot_ = host::Resources::Root();
        host::Resources::SetRoot(dir_.string());
        Write("en", R"({"home.play": "Play", "top_bar.level": "LEVEL {0}",
                       "hints": {"one": "{0} hint", "other": "{0} hints"},
                       "moves": {"one": "in <color=#FF0000>{0}</color> move", "other": "in {0} moves"}})");
        // Comes after the new root and the English table are in place, so that the next lookup
        // works from them.
        Strings::Forget();
    }
    void TearDown() override {
        host::Resources::SetRoot(previousRoot_);
        Strings::Forget();
    }
    void Write(const std::string& language, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before Strings reads it.
        std::ofstream(dir_ / "strings" / (language + ".json")) << json;
    }

    std::filesystem::path dir_;
    std::string previousRoot_;
};

}  // namespace

TEST_F(StringsTest, TextsPlaceholdersAndPluralsInTheLanguageInUse) {
    Write("ru", R"({"home.play": "Играть", "top_bar.level": "УРОВЕНЬ {0}",
                   "hints": {"one": "{0} подсказка", "few": "{0} подсказки", "many": "{0} подсказок", "other": "{0} подсказки"}})");
    EXPECT_EQ(Strings::Get("home.play"), "Play");
    EXPECT_EQ(Strings::Plural("hints", 1), "1 hint");
    // The count fills {0} by itself, formatted for the language: 1234 appears as "1,234".
    EXPECT_EQ(Strings::Plural("hints", 1234), "1,234 hints");
    ASSERT_TRUE(Strings::Use("ru"));
    EXPECT_EQ(Strings::Language(), "ru");
    EXPECT_EQ(Strings::Get("home.play"), "Играть");
    EXPECT_EQ(Strings::Format("top_bar.level", {"7"}), "УРОВЕНЬ 7");
    // Three counts for three Russian forms: 21 takes "one", 3 takes "few" and 11 takes "many".
    EXPECT_EQ(Strings::Plural("hints", 21), "21 подсказка");
    EXPECT_EQ(Strings::Plural("hints", 3), "3 подсказки");
    EXPECT_EQ(Strings::Plural("hints", 11), "11 подсказок");
    // The literal is split after the no-break space because a hex escape takes in every hex digit
    // that follows, and would swallow the zeros.
    EXPECT_EQ(Strings::Plural("hints", 5000),
              "5\xC2\xA0"
              "000 подсказок");
    // Arguments given explicitly replace the formatted count in the text, but the count 2 still
    // chooses the "few" form.
    EXPECT_EQ(Strings::Plural("hints", 2, {"<b>2</b>"}), "<b>2</b> подсказки");
}

TEST_F(StringsTest, MissingIdsFallBackToEnglishLoggedOncePerId) {
    Write("de", R"({"home.play": "Spielen"})");
    ASSERT_TRUE(Strings::Use("de"));
    // Starts after Use, so only messages from the lookups are captured.
    testsupport::LogCapture log;
    EXPECT_EQ(Strings::Plural("hints", 2), "2 hints");
    EXPECT_EQ(Strings::Plural("hints", 3), "3 hints");
    EXPECT_EQ(Strings::Get("nowhere.at_all"), "nowhere.at_all");
    EXPECT_EQ(Strings::Get("nowhere.at_all"), "nowhere.at_all");
    // Four lookups leave two messages, one per id. An id that no table has is returned as its own
    // text.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"[Strings] No text for \"hints\" in de; using English",
                                        "[Strings] No text for \"nowhere.at_all\" in any table"}));
}

TEST_F(StringsTest, BrokenOrMissingTablesAreRefusedAndEnglishStays) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"home.play": "Spielen")", "not valid JSON"},
        {R"(["Spielen"])", "not a JSON object of texts"},
        {R"({"home.play": 3})", "\"home.play\" is neither a text nor an object of plural forms"},
        {R"({"hints": {"one": "{0} Hinweis"}})", "\"hints\" has no \"other\" form"},
        {R"({"hints": {"single": "a", "other": "b"}})",
         "\"hints\" has a form \"single\" that is not a plural category's text"},
    };
    for (const Case& c : cases) {
        // Gives each row a fresh start, so that no result carries over from the table tried before
        // it.
        Strings::Forget();
        Write("de", c.json);
        testsupport::LogCapture log;
        EXPECT_FALSE(Strings::Use("de")) << c.json;
        EXPECT_EQ(Strings::Language(), "en");
        EXPECT_EQ(Strings::Get("home.play"), "Play");
        EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                                 std::string("[Strings] Refused strings/de.json: ") + c.reason))
            << c.json;
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(Strings::Use("xx"));
    EXPECT_TRUE(log.Contains("[Strings] No table for language \"xx\" (strings/xx.json)"));
    EXPECT_EQ(Strings::Get("home.play"), "Play");
}

TEST_F(StringsTest, PseudoLanguageBracketsAndLengthensKeepingTagsAndPlaceholders) {
    ASSERT_TRUE(Strings::Use(Strings::kPseudo));
    // The padding is about a third of the length, with the placeholder counted as written: "Play"
    // has 4 characters and gets one tilde, "LEVEL {0}" has 9 and gets three.
    EXPECT_EQ(Strings::Get("home.play"), "[Play ~]");
    EXPECT_EQ(Strings::Format("top_bar.level", {"3"}), "[LEVEL 3 ~~~]");
    // The colour tag does not count toward the length: "in {0} move" has 11 visible characters.
    EXPECT_EQ(Strings::Plural("moves", 1), "[in <color=#FF0000>1</color> move ~~~~]");
    // Empty text gets neither padding nor the space before it.
    EXPECT_EQ(PseudoText(""), "[]");
    // Longer padding comes in words, so a paragraph still wraps.
    EXPECT_EQ(PseudoText("Fill every cell to finish"), "[Fill every cell to finish ~~~~~ ~~~]");
}

TEST_F(StringsTest, ResolvesLocalesToShippedTables) {
    // An empty object is enough here: the language only has to have a table to be chosen.
    Write("de", R"({})");
    Write("pt-BR", R"({})");
    struct Case {
        std::vector<std::string> preferred;
        const char* language;
    };
    // Preferences are tried in order, so "de" wins after three entries without a table. Another
    // region of the same language will do, as "pt_PT" leads to "pt-BR", and letter case does not
    // matter. "qps" resolves without a table file, and English is the answer when nothing matches.
    const Case cases[] = {
        {{"de_DE.UTF-8"}, "de"},
        {{"de-AT"}, "de"},
        {{"pt_PT"}, "pt-BR"},
        {{"pt-br"}, "pt-BR"},
        {{"C", "POSIX", "ja_JP", "de"}, "de"},
        {{"sv_SE.UTF-8@euro"}, "en"},
        {{"../etc/passwd"}, "en"},
        {{}, "en"},
        {{"qps"}, "qps"},
    };
    for (const Case& c : cases) EXPECT_EQ(Strings::Resolve(c.preferred), c.language);
}
