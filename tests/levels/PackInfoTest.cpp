/*
 * Checks that a pack makes its LevelData objects on the first LevelDatas call, returns the same
 * objects on later calls and keeps them in place when the pack itself moves.
 */
#include <gtest/gtest.h>

#include "levels/BundleInfo.h"
#include "levels/PackInfo.h"

namespace levelstest {

using Larkspur::Tanglewire::PackInfo;

TEST(PackInfoTest, LevelDatasAreMadeOnceWithoutReadingFiles) {
    PackInfo pack;
    pack.packId = "pack_c";
    // The first asset may name a missing file because only PackId and LevelIndex are asked of its
    // level, and neither needs the text.
    pack.levelFiles = {host::TextAsset::FromFile("/nonexistent/001.txt"),
                       host::TextAsset::FromText("002", "two\n{\"rows\":1}")};
    EXPECT_FALSE(pack.HasLevelDats());
    auto first = pack.LevelDatas();
    EXPECT_TRUE(pack.HasLevelDats());
    ASSERT_EQ(first.size(), 2u);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(first[static_cast<size_t>(i)].PackId(), "pack_c");
        EXPECT_EQ(first[static_cast<size_t>(i)].LevelIndex(), i);
    }
    first[1].undoNumMoves = 5;
    auto again = pack.LevelDatas();
    EXPECT_EQ(again.data(), first.data()) << "the same LevelData objects";
    EXPECT_EQ(again[1].undoNumMoves, 5);
    EXPECT_EQ(again[1].Id(), "two");
}

TEST(PackInfoTest, PackWithoutLevelsHasAnEmptyList) {
    PackInfo pack;
    EXPECT_TRUE(pack.LevelDatas().empty());
    // True although the list is empty: what counts is that the list has been made, not that it
    // holds levels.
    EXPECT_TRUE(pack.HasLevelDats());
}

TEST(PackInfoTest, LevelObjectsKeepTheirAddressWhenTheCatalogueMoves) {
    Larkspur::Tanglewire::BundleInfo bundle;
    bundle.packInfos.emplace_back().levelFiles = {host::TextAsset::FromText("001", "a\n{}")};
    // Taken before the vector grows, this pointer stays valid only if moving a pack leaves its
    // level objects where they are.
    Larkspur::Tanglewire::LevelData* level = &bundle.PackInfos()[0].LevelDatas()[0];
    for (int i = 0; i < 20; ++i) bundle.packInfos.emplace_back();  // regrowth moves the packs
    EXPECT_EQ(&bundle.PackInfos()[0].LevelDatas()[0], level);
}

}  // namespace levelstest
