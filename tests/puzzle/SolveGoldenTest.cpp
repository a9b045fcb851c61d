// Each route of the level engine walks the same way in every version: the answer it gives on a
// fixed board and the nodes it spends getting there are pinned by hash. A rename or a move of
// code that changes either is not the mechanical change it claims to be.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "puzzle/Generator.h"
#include "puzzle/LinkClauses.h"
#include "puzzle/LinkCount.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TextHash.h"
#include "puzzle/WindowFill.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

std::string Walk(const TextPuzzle& board, const SolveResult& result) {
    std::string text = std::to_string(result.count) + (result.outOfBudget ? " out " : " in ") +
                       std::to_string(result.nodes) + " " + std::to_string(result.guesses) + "\n";
    for (const Solution& solution : result.solutions)
        text += FormatPlainSolution(board.puzzle, solution, board.symbols);
    return text;
}

// The first board of a seeded run.
TextPuzzle Generated(int side, int minLines, int maxLines, std::uint64_t seed, bool prove) {
    GeneratorOptions options;
    options.rows = options.cols = side;
    options.minLines = minLines;
    options.maxLines = maxLines;
    options.seed = seed;
    options.prove = prove;
    const auto level = GenerateLevel(options, 0);
    return {level->puzzle, DefaultSymbols(level->puzzle.ends.size()), ""};
}

TEST(SolveGolden, EachRouteWalksTheSameWay) {
    struct Case {
        const char* route;
        std::function<std::string()> walk;
        std::uint64_t hash;
    };
    const auto open = DataBoards("open.txt");
    const auto wide = DataBoards("open_wide.txt");
    const TextPuzzle level = Generated(14, 18, 26, 2024, true);
    const TextPuzzle dense = Generated(40, 200, 230, 7, false);
    const Case cases[] = {
        {"count", [&] { return Walk(level, CountSolutionsByLinks(level.puzzle, 2)); }, 0x187fe94611c81f5fULL},
        {"first", [&] { return Walk(open[0], FirstSolutionByLinks(open[0].puzzle)); }, 0xb751b4f71fda97d1ULL},
        {"clauses", [&] { return Walk(dense, FirstSolutionByClauses(dense.puzzle)); }, 0x8312fea8552f09d2ULL},
        {"windows", [&] { return Walk(wide[1], FindSolutionByWindows(wide[1].puzzle, 1, 400000)); },
         0xe8abe6ed7eaa0011ULL},
    };
    for (const Case& c : cases) {
        const std::string walk = c.walk();
        char actual[32];
        std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ULL", TextHash(walk));
        EXPECT_EQ(TextHash(walk), c.hash) << c.route << " is now " << actual << "\n"
                                          << walk.substr(0, walk.find('\n'));
    }
}

}  // namespace puzzletest
