// The first level of a seeded run is the same in every version and on every platform: scripts
// that make levels with `generate --seed` keep getting the levels they were made with. Each is
// pinned by the hash of its level file and its difficulty, which orders `--by-difficulty`.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "puzzle/Generator.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TextHash.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(GeneratorGolden, EachSeedKeepsItsFirstLevel) {
    struct Case {
        std::uint64_t seed;
        int rows;
        int cols;
        const char* shape;
        std::uint64_t hash;
    };
    // Small and wide boards (their line ranges and proof budgets differ), every shape, and a
    // board that is not square.
    static constexpr Case kCases[] = {
        {1, 7, 7, "", 0xbaea0f6112b4b232ULL},        {3, 10, 10, "ring", 0xe0db12c1d1636e8cULL},
        {5, 14, 14, "cross", 0x6143c74dbb351610ULL}, {7, 12, 9, "octagon", 0x55bc0408da83fa03ULL},
        {11, 8, 8, "stones", 0xe6eb1f370db7682aULL}, {13, 11, 11, "square", 0x07510d606fa6749dULL},
        {2, 20, 20, "", 0x384743a05cae34e1ULL},
    };
    for (const Case& c : kCases) {
        GeneratorOptions options;
        options.rows = c.rows;
        options.cols = c.cols;
        options.shape = c.shape;
        options.seed = c.seed;
        const auto level = GenerateLevel(options, 0);
        ASSERT_TRUE(level.has_value()) << c.seed;
        char difficulty[32];
        std::snprintf(difficulty, sizeof difficulty, "%.3f", level->difficulty);
        const std::string text = LevelFileText("golden", level->puzzle, level->solution) + difficulty;
        char actual[32];
        std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ULL", TextHash(text));
        EXPECT_EQ(TextHash(text), c.hash) << "seed " << c.seed << " is now " << actual;
    }
}

}  // namespace puzzletest
