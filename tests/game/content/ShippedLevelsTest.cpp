/*
 * Loads the shipped level catalogue and checks that each level in it is usable, has an id and
 * carries a solution that fits its own grid. SolutionProblem does the geometric check and returns
 * the first problem as text, so comparing it with an empty string makes a failing test print the
 * reason. Without a catalogue file the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/content/CatalogueLoader.h"
#include "host/platform/Files.h"
#include "host/platform/Resources.h"
#include "support/LogCapture.h"

namespace contenttest {

using Larkspur::Tanglewire::CatalogueLoader;
using Larkspur::Tanglewire::CellPos;
using Larkspur::Tanglewire::LevelData;

// Why a usable level still could not be solved as shipped; empty when it can.
std::string SolutionProblem(const LevelData& level) {
    if (level.LinePositions().empty()) return "it has no lines";
    std::map<std::pair<int, int>, int> covered;
    for (const auto& line : level.LinePositions()) {
        for (size_t k = 0; k < line.size(); ++k) {
            const CellPos& pos = line[k];
            // Positions index the grid with no range check here; the test calls this only after
            // IsUsable() has held.
            if (level.GridCells()[static_cast<size_t>(pos.row)][static_cast<size_t>(pos.col)] !=
                LevelData::Normal)
                return "the solution enters " + pos.ToString() + ", which is not a normal cell";
            // The first visit raises a new entry from 0 to 1, the second to 2. One map serves all
            // lines, so two lines that cross are caught as well as one that crosses itself.
            if (++covered[{pos.row, pos.col}] > 1) return "the solution covers " + pos.ToString() + " twice";
            // Row and column distance must add up to 1: (2,3) to (2,4) passes, the diagonal (2,3)
            // to (3,4) gives 2.
            if (k > 0 && std::abs(pos.row - line[k - 1].row) + std::abs(pos.col - line[k - 1].col) != 1)
                return "the solution jumps from " + line[k - 1].ToString() + " to " + pos.ToString();
        }
    }
    for (int r = 0; r < level.GridRows(); ++r)
        for (int c = 0; c < level.GridCols(); ++c)
            if (level.GridCells()[static_cast<size_t>(r)][static_cast<size_t>(c)] == LevelData::Normal &&
                covered.count({r, c}) == 0)
                return "the solution leaves " + CellPos(r, c).ToString() + " empty";
    return {};
}

TEST(ShippedLevelsTest, EveryLevelOfTheCatalogueIsUsableAndSolvedExactly) {
    if (!host::Files::Exists(host::Resources::PathOf(CatalogueLoader::DefaultPath)))
        GTEST_SKIP() << "no catalogue shipped yet";
    // The capture has to exist before Load() runs, or warnings from loading would be missed.
    testsupport::LogCapture log;
    auto bundles = CatalogueLoader::Load();
    ASSERT_FALSE(bundles.empty());
    EXPECT_TRUE(log.Lines().empty()) << "the shipped catalogue loads cleanly";

    size_t levels = 0;
    for (auto& bundle : bundles) {
        for (auto& pack : bundle.PackInfos()) {
            for (const LevelData& level : pack.LevelDatas()) {
                SCOPED_TRACE(level.DisplayName());
                ++levels;
                ASSERT_TRUE(level.IsUsable());
                EXPECT_TRUE(level.Id().has_value());
                EXPECT_EQ(SolutionProblem(level), "");
            }
        }
    }
    EXPECT_GT(levels, 0u);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace contenttest
