// Every shipped language's table holds exactly the ids of the English one, with the same
// placeholders, and a plural entry has every form its language's counts need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/text/PluralRules.h"
#include "framework/text/StringTable.h"

using namespace Larkspur;

namespace {

// A file that cannot be opened arrives at Parse as empty text; there is no separate error for it
// here.
std::optional<StringTable> ReadTable(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return StringTable::Parse(text.str(), error);
}

// Renders the set 0, 2 as "{0}, {2}" and an empty set as "none", so a fault line never ends in a
// blank.
std::string Join(const std::set<int>& numbers) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "{" : ", {") + std::to_string(n) + "}";
    return out.empty() ? "none" : out;
}

// What a translator would have to mend in `table` against `english`, one line each.
std::vector<std::string> TableFaults(const StringTable& english, const StringTable& table,
                                     const std::string& language) {
    std::vector<std::string> faults;
    // The categories whole numbers fall in; the millions' "many" of some languages may fall back
    // to "other".
    std::set<std::string> needed;
    // Collects the categories by trying each count up to 1000. Russian yields one, few and many
    // this way; Spanish yields only one and other, because its "many" first shows up at the
    // millions.
    for (long long n = 0; n <= 1000; ++n) needed.emplace(PluralCategoryName(PluralCategoryOf(language, n)));
    for (const std::string& id : english.Ids()) {
        const StringTable::Entry* want = english.Find(id);
        const StringTable::Entry* have = table.Find(id);
        if (have == nullptr) {
            faults.push_back(id + ": missing");
            continue;
        }
        // Only which placeholder numbers occur is compared, so a translation may put them in
        // another order.
        if (StringTable::Placeholders(*want) != StringTable::Placeholders(*have))
            faults.push_back(id + ": placeholders " + Join(StringTable::Placeholders(*have)) +
                             " instead of " + Join(StringTable::Placeholders(*want)));
        // An entry of the wrong kind gets this single fault; its forms are checked only when both
        // sides are plural. Forms beyond the needed ones are not reported.
        if (want->plural.empty() != have->plural.empty())
            faults.push_back(
                id + (want->plural.empty() ? ": plural forms for a plain text" : ": not plural forms"));
        else if (!want->plural.empty())
            for (const std::string& category : needed)
                if (!have->plural.contains(category)) faults.push_back(id + ": no \"" + category + "\" form");
    }
    // The loop above sees only English ids, so a second pass is needed to catch ids that exist in
    // the translation alone. Its faults come last in the list.
    for (const std::string& id : table.Ids())
        if (english.Find(id) == nullptr) faults.push_back(id + ": not in en.json");
    return faults;
}

}  // namespace

TEST(ShippedTables, EveryLanguageHasEnglishsIdsPlaceholdersAndPluralForms) {
    const std::filesystem::path folder = std::filesystem::path(TW_ASSETS_DIR) / "strings";
    std::string error;
    std::optional<StringTable> english = ReadTable(folder / "en.json", &error);
    // Has to be an ASSERT, since the table is dereferenced right below.
    ASSERT_TRUE(english) << "en.json: " << error;
    EXPECT_GT(english->Size(), 0u);
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path& path = file.path();
        if (path.extension() != ".json" || path.stem() == "en") continue;
        std::optional<StringTable> table = ReadTable(path, &error);
        // A table that does not parse ends the whole test, whereas faults inside a readable table
        // are only expected away, and the remaining languages are still checked.
        ASSERT_TRUE(table) << path.filename() << ": " << error;
        std::string all;
        // The file's stem doubles as the language code: pt-BR.json is checked by the plural rules
        // of "pt-BR".
        for (const std::string& fault : TableFaults(*english, *table, path.stem().string()))
            all += fault + "\n";
        EXPECT_TRUE(all.empty()) << path.filename() << ":\n" << all;
    }
}

TEST(ShippedTables, TheCheckFindsWhatATranslatorMissed) {
    std::optional<StringTable> english = StringTable::Parse(
        R"({"a": "A {0}", "b": "B", "c": {"one": "{0} c", "other": "{0} cs"}, "d": {"one": "d", "other": "ds"}})");
    std::optional<StringTable> russian =
        StringTable::Parse(R"({"a": "А", "c": {"one": "{0} ц", "other": "{0} ц"}, "d": "д", "e": "лишний"})");
    ASSERT_TRUE(english && russian);
    // The order matters, as whole vectors are compared. "few" precedes "many" because the needed
    // categories sit in a sorted set, and "e" closes the list because extra ids are looked for
    // last. No missing form is listed for "d", whose kind is already wrong.
    const std::vector<std::string> expected = {
        "a: placeholders none instead of {0}",
        "b: missing",
        "c: no \"few\" form",
        "c: no \"many\" form",
        "d: not plural forms",
        "e: not in en.json",
    };
    EXPECT_EQ(TableFaults(*english, *russian, "ru"), expected);
}
