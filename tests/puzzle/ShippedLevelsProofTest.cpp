#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "puzzle/Prover.h"
#include "puzzle/sat/SatBaseline.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

nlohmann::json Catalogue() {
    std::ifstream in(std::string(TW_ASSETS_DIR) + "/catalogue.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Calls `visit(pack, level)` for every level of the pack, in order.
template <typename Visit>
void ForEachLevelOfPack(const nlohmann::json& pack, Visit visit) {
    int index = 0;
    for (const auto& file : pack["levels"]) {
        LevelData level(host::TextAsset::FromFile(std::string(TW_ASSETS_DIR) + "/" + file.get<std::string>()),
                        pack["id"].get<std::string>(), index++);
        visit(pack, level);
    }
}

template <typename Visit>
void ForEachLevel(const nlohmann::json& bundle, Visit visit) {
    for (const auto& pack : bundle["packs"]) ForEachLevelOfPack(pack, visit);
}

TEST(ShippedLevelsProofTest, CatalogueHasTheBundlesSizesAndShapesPromised) {
    const nlohmann::json catalogue = Catalogue();
    ASSERT_FALSE(catalogue.is_discarded());
    size_t levels = 0;
    size_t shapedBundles = 0;
    int smallest = 99;
    int largest = 0;
    int lastStars = -1;
    for (const auto& bundle : catalogue["bundles"]) {
        bool shaped = false;
        for (const auto& pack : bundle["packs"]) {
            // Each pack asks for more stars than the one before.
            EXPECT_GT(pack["unlock_stars"].get<int>(), lastStars) << pack["id"];
            lastStars = pack["unlock_stars"].get<int>();
        }
        ForEachLevel(bundle, [&](const nlohmann::json&, const LevelData& level) {
            ASSERT_TRUE(level.IsUsable()) << level.DisplayName();
            for (const auto& row : level.GridCells())
                for (int kind : row) shaped = shaped || kind != 0;
            // The board has 16 line colours: no level may show one colour twice.
            EXPECT_LE(level.LinePositions().size(), 16u) << level.DisplayName();
            smallest = std::min(smallest, std::min(level.GridRows(), level.GridCols()));
            largest = std::max(largest, std::max(level.GridRows(), level.GridCols()));
            ++levels;
        });
        shapedBundles += shaped ? 1 : 0;
    }
    EXPECT_GE(catalogue["bundles"].size(), 6u);
    EXPECT_GE(levels, 2000u);
    EXPECT_GE(shapedBundles, 2u);
    EXPECT_EQ(smallest, 5);
    EXPECT_EQ(largest, 15);
}

// Every level has exactly one solution: the prover says so, and the SAT yardstick agrees and
// finds the same one. Later levels of a pack are harder on the whole than its first ones.
// One test per pack (the n-th pack of the catalogue), so CTest spreads them over the cores.
class ShippedPackProofTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedPackProofTest, EveryLevelIsUniqueByBothSolversAndGetsHarder) {
    const nlohmann::json catalogue = Catalogue();
    std::vector<nlohmann::json> packs;
    for (const auto& bundle : catalogue["bundles"])
        for (const auto& pack : bundle["packs"]) packs.push_back(pack);
    const size_t packIndex = static_cast<size_t>(GetParam());
    if (packIndex >= packs.size()) GTEST_SKIP() << "no such pack";
    std::map<std::string, std::vector<double>> scores;
    ForEachLevelOfPack(packs[packIndex], [&](const nlohmann::json& pack, const LevelData& level) {
        SCOPED_TRACE(level.DisplayName());
        ASSERT_TRUE(level.IsUsable());
        const Puzzle puzzle = Puzzle::FromLevel(level);
        const auto proof = Prove(puzzle);
        ASSERT_TRUE(proof);
        ASSERT_EQ(proof->verdict, Verdict::Unique);
        const SatResult sat = SatCountSolutions(puzzle);
        ASSERT_EQ(sat.count, 1);
        EXPECT_EQ(sat.solutions[0], proof->solutions[0]);
        scores[pack["id"].get<std::string>()].push_back(DifficultyScore(puzzle, *proof));
    });
    for (const auto& [pack, values] : scores) {
        const size_t third = values.size() / 3;
        double first = 0;
        double last = 0;
        for (size_t k = 0; k < third; ++k) {
            first += values[k];
            last += values[values.size() - 1 - k];
        }
        EXPECT_GT(last, first) << pack;
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, ShippedPackProofTest, ::testing::Range(0, 18));

}  // namespace puzzletest
