// Which language the game speaks, through the real binary: --lang over the player's choice over
// the system's, the choice kept in the preferences record, and ids and log lines the same in
// every language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/app/LanguageChoice.h"
#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

const std::string kToBundles = "click play_button\nwait 1\ndump\n";

TEST(Language, TheDumpNamesTheLanguageInUseAndTheTextsFollowIt) {
    struct Case {
        std::string args;
        json language, header;
    };
    const Case cases[] = {
        {"", "en", "BUNDLES"},
        {"--lang qps", "qps", "[BUNDLES ~~]"},
        {"--system-languages sv-SE,qps", "qps", "[BUNDLES ~~]"},
        {"--lang xx", "en", "BUNDLES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameSession session;
        auto run = session.Run(e2e::AcceptConsent() + kToBundles, c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Field(run.dumps.back(), "/language"), c.language);
        EXPECT_EQ(Field(run.dumps.back(), "/header"), c.header);
        EXPECT_EQ(Field(run.dumps.back(), "/screen"), "bundles") << "ids and click names never change";
        EXPECT_EQ(Field(run.dumps.back(), "/preferences/language"), nullptr);
        EXPECT_EQ(run.Logged("[Strings] No table for language \"xx\" (strings/xx.json)"),
                  c.args == "--lang xx");
    }
}

TEST(Language, TheChoiceInPreferencesIsKeptAndSpeaksFromTheNextStart) {
    GameSession session;
    const std::string openPanel = "click settings_button\nwait 1\nclick preferences_button\nwait 1\n";
    auto first = session.Run(e2e::AcceptConsent() + openPanel + "click language_button\ndump\n");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Field(first.dumps.back(), "/preferences/language"), "en")
        << "after the system's, the first language";
    EXPECT_EQ(session.SaveFile()["preferences"]["language"], "en");

    // A choice written by an earlier start speaks at once; --lang still wins over it.
    json save = session.SaveFile();
    save["preferences"]["language"] = "qps";
    std::ofstream(session.DataDir() / "save.json") << save.dump();
    auto chosen = session.Run("wait 1\n" + kToBundles);
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(Field(chosen.dumps.back(), "/language"), "qps");
    EXPECT_EQ(Field(chosen.dumps.back(), "/preferences/language"), "qps");
    auto overridden = session.Run("wait 1\n" + kToBundles, "--lang en");
    EXPECT_EQ(Field(overridden.dumps.back(), "/language"), "en");

    // A choice the panel does not offer steps back to following the system: the key is kept as null.
    auto back = session.Run("wait 1\n" + openPanel + "click language_button\nquit\n");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(session.SaveFile()["preferences"]["language"].is_null()) << session.SaveFile().dump();
}

TEST(Language, TheDesktopReadsTheFirstLocaleVariableThatIsSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> locales;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "ru_RU", {"de_DE.UTF-8"}},
        {"", "fr_FR", "ru_RU", {"fr_FR"}},
        {nullptr, nullptr, "pt_BR.UTF-8", {"pt_BR.UTF-8"}},
        {nullptr, nullptr, nullptr, {}},
    };
    auto set = [](const char* name, const char* value) {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(Larkspur::Tanglewire::EnvironmentLocales(), c.locales);
    }
    ::setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace
