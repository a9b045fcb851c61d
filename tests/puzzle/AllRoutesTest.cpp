#include "puzzle/AllRoutes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TextHash.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(AllRoutesTest, TheAnswerDoesNotDependOnTheThreadCount) {
    // An open board the link searches do not settle soon; the windows and the clauses do.
    const auto boards = DataBoards("open_set/17x17.txt");
    ASSERT_EQ(boards.size(), 3u);
    const Puzzle& p = boards[1].puzzle;
    const SolveResult one = FirstSolutionByAllRoutes(p, 1);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(SolutionProblem(p, one.solutions.front()), "");
    const SolveResult more = FirstSolutionByAllRoutes(p, 3);
    EXPECT_EQ(more.solutions, one.solutions);
    EXPECT_EQ(more.nodes, one.nodes);
    // Which route settles it, after how many nodes, and with which cover: the same in every version.
    std::string walk = std::to_string(one.nodes) + " " + std::to_string(one.guesses) + "\n";
    walk += FormatPlainSolution(p, one.solutions.front(), boards[1].symbols);
    EXPECT_EQ(TextHash(walk), 0x639262e37d8df20eULL) << walk;
}

TEST(AllRoutesTest, OpenBoardsAsCollectionsPublishThem) {
    // The quick ones of the open set, each settled by another route first: the same cover on one
    // thread and on two, however the routes' slices fall.
    const std::vector<std::pair<std::string, size_t>> picks = {
        {"12x12.txt", 1}, {"12x12.txt", 2}, {"14x14.txt", 2}, {"15x15.txt", 1}};
    for (const auto& [file, k] : picks) {
        SCOPED_TRACE(file + " " + std::to_string(k));
        const auto boards = DataBoards("open_set/" + file);
        ASSERT_GT(boards.size(), k);
        const Puzzle& p = boards[k].puzzle;
        const SolveResult one = FirstSolutionByAllRoutes(p, 1);
        ASSERT_EQ(one.count, 1);
        EXPECT_EQ(SolutionProblem(p, one.solutions.front()), "");
        const SolveResult two = FirstSolutionByAllRoutes(p, 2);
        EXPECT_EQ(two.solutions, one.solutions);
        EXPECT_EQ(two.nodes, one.nodes);
    }
}

TEST(AllRoutesTest, TheStopFlagEndsTheRace) {
    const auto boards = DataBoards("open_set/36x20.txt");
    ASSERT_FALSE(boards.empty());
    const std::atomic<bool> stop{true};
    const SolveResult none = FirstSolutionByAllRoutes(boards.front().puzzle, 2, {}, &stop);
    EXPECT_TRUE(none.outOfBudget);
    EXPECT_TRUE(none.solutions.empty());
}

TEST(AllRoutesTest, ABoardWithoutASolutionIsProvenSo) {
    for (const char* text : {"3 3\n.A.\nB.B\n.A.\n", "3 2\nA.A\nBB.\n"}) {
        SCOPED_TRACE(text);
        const auto parsed = ParsePlainText(text);
        ASSERT_EQ(parsed.size(), 1u);
        const SolveResult none = FirstSolutionByAllRoutes(parsed.front().puzzle, 2);
        EXPECT_EQ(none.count, 0);
        EXPECT_FALSE(none.outOfBudget);
        EXPECT_TRUE(none.solutions.empty());
    }
}

}  // namespace puzzletest
