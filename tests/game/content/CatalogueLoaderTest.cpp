/*
 * Feeds catalogue text to the loader and checks both what it returns and what it logs. Damage to a
 * single entry costs that entry and a warning, while a catalogue that cannot be read as a whole
 * gives no bundles and one error. The log capture has to exist before the loader is called, since
 * the messages are compared afterwards, the warnings as a complete list in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/CatalogueLoader.h"
#include "support/LogCapture.h"

namespace contenttest {

using Larkspur::Tanglewire::BundleInfo;
using Larkspur::Tanglewire::CatalogueLoader;
using Larkspur::Tanglewire::PackUnlockType;

// Good and bad entries are mixed so that positions in the file and in the result drift apart: Beta
// is entry 3 here but bundles[1] once parsed. The warnings count positions in the file, skipped
// entries included, which makes "not a pack" pack 6.
const char* const kFixture = R"({"bundles":[
  {"name":"Alpha","item_style":"bright","packs":[
    {"id":"a1","name":"First","description":"Warm-up","unlock_type":0,"unlock_stars":0,
     "levels":["levels/a1/001.txt", 5, "levels/a1/002.txt"]},
    {"name":"No id","levels":[]},
    {"id":"a1","name":"Twin","levels":[]},
    {"id":"bad\"id","levels":[]},
    {"id":"a2","levels":"levels/a2/001.txt"},
    {"id":"empty","name":"Empty","unlock_type":1,"unlock_stars":12},
    "not a pack"
  ]},
  42,
  {"name":"Gamma","packs":{}},
  {"name":"Beta","item_style":"shaped","packs":[]}
]})";

TEST(CatalogueLoaderTest, KeepsGoodEntriesAndSkipsBadOnesWithAWarning) {
    testsupport::LogCapture log;
    std::vector<BundleInfo> bundles = CatalogueLoader::Parse(kFixture, "fixture");

    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].BundleName(), "Alpha");
    EXPECT_EQ(bundles[0].itemStyle, "bright");
    EXPECT_EQ(bundles[1].BundleName(), "Beta");
    EXPECT_TRUE(bundles[1].PackInfos().empty());

    auto packs = bundles[0].PackInfos();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].packId, "a1");
    EXPECT_EQ(packs[0].packName, "First");
    EXPECT_EQ(packs[0].packDescription, "Warm-up");
    EXPECT_EQ(packs[0].unlockType, PackUnlockType::None);
    // The number 5 between the two paths is dropped and the rest of the pack survives, so file
    // entry 2 becomes levelFiles[1].
    ASSERT_EQ(packs[0].levelFiles.size(), 2u);
    EXPECT_EQ(packs[0].levelFiles[1].Name(), "002");
    EXPECT_FALSE(packs[0].HasLevelDats()) << "loading opens no level";

    // Leaving "levels" out is allowed and logs nothing; pack a2, whose "levels" is a string, is
    // dropped instead.
    EXPECT_EQ(packs[1].packId, "empty") << "a pack without levels is kept";
    EXPECT_EQ(packs[1].unlockType, PackUnlockType::Stars);
    EXPECT_EQ(packs[1].unlockStarsAmount, 12);
    EXPECT_TRUE(packs[1].LevelDatas().empty());

    // The long lines are split in two, not missing a comma.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    EXPECT_EQ(
        log.Texts(host::LogLevel::Warning),
        (std::vector<std::string>{
            "[CatalogueLoader] Skipping level 1 of pack \"a1\" of bundle 0 \"Alpha\": it is not a level file "
            "path",
            "[CatalogueLoader] Skipping pack 1 of bundle 0 \"Alpha\": it has no id",
            "[CatalogueLoader] Skipping pack \"a1\" of bundle 0 \"Alpha\": another pack already has this id",
            "[CatalogueLoader] Skipping pack \"bad\"id\" of bundle 0 \"Alpha\": its id holds a quote or a "
            "backslash",
            "[CatalogueLoader] Skipping pack \"a2\" of bundle 0 \"Alpha\": \"levels\" is not an array",
            "[CatalogueLoader] Skipping pack 6 of bundle 0 \"Alpha\": it is not a JSON object",
            "[CatalogueLoader] Skipping bundle 1: it is not a JSON object",
            "[CatalogueLoader] Skipping bundle 2 \"Gamma\": \"packs\" is not an array",
        }));
    // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_TRUE(log.Texts(host::LogLevel::Error).empty());
}

TEST(CatalogueLoaderTest, UnreadableCatalogueGivesNoBundlesAndAnError) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {{"broken JSON", "{\"bundles\":["},
                          {"no bundles key", "{}"},
                          {"bundles not a list", "{\"bundles\":3}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count of one error from including the cases before
        // it.
        testsupport::LogCapture log;
        EXPECT_TRUE(CatalogueLoader::Parse(c.text, "fixture").empty());
        EXPECT_EQ(log.Texts(host::LogLevel::Error).size(), 1u);
    }
    // A missing file goes through Load rather than Parse, and its error names the path.
    testsupport::LogCapture log;
    EXPECT_TRUE(CatalogueLoader::Load("no/such/catalogue.json").empty());
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              std::vector<std::string>{"[CatalogueLoader] Cannot read the catalogue no/such/catalogue.json"});
}

}  // namespace contenttest
