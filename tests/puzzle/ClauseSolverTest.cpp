#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "puzzle/ClauseSolver.h"
#include "puzzle/LinkClauses.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/Random.h"
#include "puzzle/RandomBoards.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;
using Cnf = std::vector<std::vector<int>>;
using Answer = ClauseSolver::Answer;

bool Satisfies(const ClauseSolver& solver, const Cnf& cnf) {
    for (const auto& clause : cnf) {
        bool any = false;
        for (int lit : clause) any = any || solver.ModelValue(std::abs(lit)) == (lit > 0);
        if (!any) return false;
    }
    return true;
}

void AddAll(ClauseSolver& solver, const Cnf& cnf) {
    for (const auto& clause : cnf) solver.AddClause(clause);
}

// Every pigeon in a hole, no hole with two: unsatisfiable with more pigeons than holes, and hard
// for clause learning, so it runs through many conflicts, restarts and clean-ups.
Cnf Pigeonhole(int pigeons, int holes) {
    Cnf cnf;
    const auto var = [&](int p, int h) { return 1 + p * holes + h; };
    for (int p = 0; p < pigeons; ++p) {
        cnf.emplace_back();
        for (int h = 0; h < holes; ++h) cnf.back().push_back(var(p, h));
    }
    for (int h = 0; h < holes; ++h)
        for (int p = 0; p < pigeons; ++p)
            for (int q = p + 1; q < pigeons; ++q) cnf.push_back({-var(p, h), -var(q, h)});
    return cnf;
}

int CountModels(const Cnf& cnf, int vars) {
    int count = 0;
    for (std::uint32_t bits = 0; bits < (1u << vars); ++bits) {
        bool all = true;
        for (const auto& clause : cnf) {
            bool any = false;
            for (int lit : clause) any = any || (((bits >> (std::abs(lit) - 1)) & 1) != 0) == (lit > 0);
            if (!(all = any)) break;
        }
        count += all ? 1 : 0;
    }
    return count;
}

TEST(ClauseSolverTest, AnswersATableOfFormulas) {
    Cnf chain{{1}};
    for (int v = 1; v < 30; ++v) chain.push_back({-v, v + 1});
    struct Case {
        const char* name;
        Cnf cnf;
        Answer expected;
    };
    const Case cases[] = {
        {"one clause", {{1, -2}}, Answer::Satisfiable},
        {"no clause at all", {}, Answer::Satisfiable},
        {"a tautology", {{1, -1}}, Answer::Satisfiable},
        {"every clause over two variables", {{1, 2}, {-1, 2}, {1, -2}, {-1, -2}}, Answer::Unsatisfiable},
        {"the empty clause", {{}}, Answer::Unsatisfiable},
        {"a unit and its negation", {{3}, {-3}}, Answer::Unsatisfiable},
        {"a chain of implications", chain, Answer::Satisfiable},
        {"the chain with its end denied",
         [&] {
             Cnf c = chain;
             c.push_back({-30});
             return c;
         }(),
         Answer::Unsatisfiable},
        {"six pigeons, six holes", Pigeonhole(6, 6), Answer::Satisfiable},
        {"eight pigeons, seven holes", Pigeonhole(8, 7), Answer::Unsatisfiable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClauseSolver solver;
        AddAll(solver, c.cnf);
        EXPECT_EQ(solver.Solve(), c.expected);
        if (c.expected == Answer::Satisfiable) {
            EXPECT_TRUE(Satisfies(solver, c.cnf));
        }
        // The answer stands when asked again.
        EXPECT_EQ(solver.Solve(), c.expected);
    }
}

// Random 3-literal formulas round the hard ratio; each model found is blocked and the solver asked
// again, keeping what it learnt, until none is left: the models it lists are all there are.
TEST(ClauseSolverTest, RandomFormulasListExactlyTheirModelsWhenEachIsBlocked) {
    PuzzleRandom random(5);
    int seen[2] = {0, 0};
    for (int trial = 0; trial < 300; ++trial) {
        const int vars = random.Between(6, 14);
        const int clauses = vars * random.Between(30, 50) / 10;
        Cnf cnf;
        for (int c = 0; c < clauses; ++c) {
            cnf.emplace_back();
            for (int k = 0; k < 3; ++k) {
                const int v = 1 + static_cast<int>(random.Below(static_cast<std::uint32_t>(vars)));
                cnf.back().push_back(random.Below(2) ? v : -v);
            }
        }
        const int expected = CountModels(cnf, vars);
        ClauseSolver solver;
        for (int v = 0; v < vars; ++v) solver.NewVariable();
        AddAll(solver, cnf);
        int found = 0;
        while (found <= expected && solver.Solve() == Answer::Satisfiable) {
            ASSERT_TRUE(Satisfies(solver, cnf)) << "trial " << trial;
            ++found;
            std::vector<int> block;
            for (int v = 1; v <= vars; ++v) block.push_back(solver.ModelValue(v) ? -v : v);
            solver.AddClause(block);
        }
        ASSERT_EQ(found, expected) << "trial " << trial;
        ++seen[expected > 0 ? 1 : 0];
    }
    EXPECT_GT(seen[0], 30);
    EXPECT_GT(seen[1], 30);
}

TEST(ClauseSolverTest, BudgetAndStopFlagLeaveTheAnswerOpen) {
    ClauseSolver solver;
    AddAll(solver, Pigeonhole(8, 7));
    EXPECT_EQ(solver.Solve(100), Answer::Unknown);
    EXPECT_EQ(solver.GetStats().conflicts, 100u);
    // Going on from there reaches the proof.
    EXPECT_EQ(solver.Solve(), Answer::Unsatisfiable);

    // Another thread asks a search that would run for hours to stop.
    ClauseSolver hard;
    AddAll(hard, Pigeonhole(14, 13));
    std::atomic<bool> stop{false};
    std::thread asker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
    });
    EXPECT_EQ(hard.Solve(0, &stop), Answer::Unknown);
    asker.join();
}

TEST(LinkClausesTest, AgreesWithTheExactSearchOnRandomBoards) {
    PuzzleRandom random(23);
    int seen[2] = {0, 0};
    // Open boards with one or two lines: their models often hold loops that must be cut.
    constexpr BoardDraw fewLines{4, 6, 4, 6, 0, false, 1, 2};
    for (const auto& [draw, trials] :
         {std::pair{TinyBoards, 2000}, std::pair{OpenBoards, 1500}, std::pair{fewLines, 500}}) {
        for (int trial = 0; trial < trials; ++trial) {
            const Puzzle p = RandomBoard(random, draw);
            if (!p.Problem().empty()) continue;
            SCOPED_TRACE(FormatPlainPuzzle(p, DefaultSymbols(p.ends.size())));
            const int expected = FirstSolutionByLinks(p).count;
            const SolveResult solved = FirstSolutionByClauses(p);
            ASSERT_FALSE(solved.outOfBudget);
            ASSERT_EQ(solved.count, expected);
            ASSERT_EQ(solved.solutions.size(), static_cast<size_t>(expected));
            for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "");
            ++seen[expected];
        }
    }
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[1], 100);
}

TEST(LinkClausesTest, NamedBoards) {
    // The only cover runs the line back beside itself.
    const SolveResult touching = FirstSolutionByClauses(ParsePlainText("3 2\nA..\nA..\n")[0].puzzle);
    ASSERT_EQ(touching.count, 1);
    EXPECT_EQ(touching.solutions[0], (Solution{{0, 1, 2, 5, 4, 3}}));

    // Blocks wall off two rows of three cells with no end point: the plain clauses allow a ring
    // round them, and its cut has no link to offer.
    const Puzzle ring{2, 6, {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {{0, 6}}};
    EXPECT_EQ(FirstSolutionByLinks(ring).count, 0);
    EXPECT_EQ(FirstSolutionByClauses(ring).count, 0);

    // Adjacent end points leave the rest free for closed loops; the answer is still a real cover.
    for (const char* text :
         {"4 4\nAA..\n....\n....\n....\n", "6 6\n......\n......\n..AA..\n......\n......\n......\n"}) {
        const Puzzle p = ParsePlainText(text)[0].puzzle;
        const SolveResult solved = FirstSolutionByClauses(p);
        ASSERT_EQ(solved.count, FirstSolutionByLinks(p).count) << text;
        for (const Solution& s : solved.solutions) EXPECT_EQ(SolutionProblem(p, s), "") << text;
    }

    // A malformed board counts nothing and does not pretend to have run out of budget.
    const SolveResult malformed = FirstSolutionByClauses(Puzzle{1, 3, {0, 0, 0}, {{0, 7}}});
    EXPECT_EQ(malformed.count, 0);
    EXPECT_FALSE(malformed.outOfBudget);
}

// A board of 40 x 40 with 204 lines (`generate --size 40x40 --lines 200-230 --no-proof --seed 10`,
// the third), which the depth-first search does not settle within 20,000 nodes.
Puzzle Dense40() {
    const std::string path = std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/dense40.txt";
    const TextPuzzle board = ParseLevelText(path, FileText(path));
    EXPECT_EQ(board.problem, "");
    return board.puzzle;
}

TEST(LinkClausesTest, SolvesADenseBoardOf40By40) {
    const Puzzle p = Dense40();
    ASSERT_EQ(p.rows, 40);
    const SolveResult solved = FirstSolutionByClauses(p);
    ASSERT_EQ(solved.count, 1);
    EXPECT_EQ(SolutionProblem(p, solved.solutions[0]), "");
}

TEST(LinkClausesTest, ASearchGivenMoreConflictsGoesOnWhereItStopped) {
    const Puzzle p = Dense40();
    ClauseSearch search(p);
    SolveResult run;
    int runs = 0;
    do {
        run = search.Run(500);
        ++runs;
        EXPECT_LE(run.guesses, 500u * static_cast<unsigned>(runs));
    } while (run.outOfBudget && runs < 1000);
    ASSERT_EQ(run.count, 1);
    EXPECT_GT(runs, 1);
    EXPECT_EQ(SolutionProblem(p, run.solutions[0]), "");
}

TEST(LinkClausesTest, BudgetAndStopFlagLeaveTheAnswerOpen) {
    const Puzzle p = Dense40();
    const SolveResult cut = FirstSolutionByClauses(p, 5);
    EXPECT_TRUE(cut.outOfBudget);
    EXPECT_EQ(cut.count, 0);
    EXPECT_LE(cut.guesses, 5u);
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(FirstSolutionByClauses(p, 0, &stop).outOfBudget);
}

}  // namespace puzzletest
