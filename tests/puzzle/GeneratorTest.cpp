/*
 * Checks that made levels are filled by their own stored solution, have no second one, and depend
 * on the seed and level index but not on threads or on how the work is sliced. The checks do not
 * rely on the generator's word: SolutionProblem tests the stored paths against the board, and
 * Prove searches the board afresh for another cover. Both run on generated levels and on small
 * hand-made boards whose answers can be followed by eye. Options are checked apart, through the
 * message OptionsProblem returns, where an empty string means they are accepted.
 */
#include <gtest/gtest.h>

#include "puzzle/Cover.h"
#include "puzzle/Generator.h"
#include "puzzle/PuzzleText.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;

TEST(GeneratorTest, LevelsAreUniqueValidAndWithinTheirOptions) {
    struct Case {
        int size;
        int minLines;
        int maxLines;
        std::string shape;
    };
    for (const Case& c : {Case{5, 4, 6, ""}, Case{8, 7, 10, ""}, Case{9, 8, 12, "ring"},
                          Case{8, 7, 10, "stones"}, Case{10, 10, 14, "cross"}}) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.shape);
        GeneratorOptions options;
        options.rows = options.cols = c.size;
        options.minLines = c.minLines;
        options.maxLines = c.maxLines;
        options.shape = c.shape;
        options.count = 6;
        options.seed = 5;
        ASSERT_EQ(OptionsProblem(options), "");
        const auto levels = GenerateLevels(options);
        ASSERT_EQ(levels.size(), 6u);
        for (const GeneratedLevel& level : levels) {
            EXPECT_EQ(SolutionProblem(level.puzzle, level.solution), "");
            const int lines = static_cast<int>(level.puzzle.ends.size());
            EXPECT_GE(lines, c.minLines);
            EXPECT_LE(lines, c.maxLines);
            // Three cells means at least one cell between the two end points, so no line may
            // consist of a touching pair alone.
            for (const Path& path : level.solution) EXPECT_GE(path.size(), 3u);
            // A non-zero kind marks a cell that the shape has changed. A named shape must leave at
            // least one such cell and an empty name none, so a shape that is silently ignored
            // fails here.
            const bool shaped = std::any_of(level.puzzle.kinds.begin(), level.puzzle.kinds.end(),
                                            [](int k) { return k != 0; });
            EXPECT_EQ(shaped, !c.shape.empty());
            const auto proof = Prove(level.puzzle);
            // The proof can be absent, so this has to stop the test before the result is
            // dereferenced.
            ASSERT_TRUE(proof);
            EXPECT_EQ(proof->verdict, Verdict::Unique);
        }
    }
}

TEST(GeneratorTest, WideBoardsGetShortLinesByDefaultAndStayUnique) {
    // With a line or two per row, as on small boards, a wide board almost never has a single
    // solution, and nothing would be made at all.
    for (const auto& [rows, cols] : {std::pair{16, 16}, std::pair{18, 26}}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        GeneratorOptions options;
        options.rows = rows;
        options.cols = cols;
        options.count = 2;
        options.seed = 7;
        const auto levels = GenerateLevels(options);
        ASSERT_EQ(levels.size(), 2u);
        for (const GeneratedLevel& level : levels) {
            EXPECT_EQ(SolutionProblem(level.puzzle, level.solution), "");
            const int lines = static_cast<int>(level.puzzle.ends.size());
            // The line range is left at its default here. Integer division gives 32 to 42 lines
            // for 16 x 16 (256 cells) and 58 to 78 for 18 x 26 (468 cells), or about six to eight
            // cells a line.
            EXPECT_GE(lines, rows * cols / 8);
            EXPECT_LE(lines, rows * cols / 6);
            const auto proof = Prove(level.puzzle);
            ASSERT_TRUE(proof);
            EXPECT_EQ(proof->verdict, Verdict::Unique);
        }
    }
}

TEST(GeneratorTest, SameSeedSameLevelsWhateverTheThreads) {
    GeneratorOptions options;
    options.rows = options.cols = 7;
    options.count = 12;
    options.seed = 99;
    const auto one = GenerateLevels(options);
    options.threads = 3;
    int reported = 0;
    // Keeping the largest count makes the check independent of the order in which the threads
    // report; 12 only has to be reached at some point.
    const auto three = GenerateLevels(options, [&](int done) { reported = std::max(reported, done); });
    EXPECT_EQ(reported, 12);
    ASSERT_EQ(one.size(), three.size());
    for (size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].solution, three[k].solution);
        EXPECT_EQ(one[k].puzzle.ends, three[k].puzzle.ends);
    }
    // A fixed draw pins the generator's output to this exact level on every platform.
    EXPECT_EQ(FormatPlainPuzzle(one[0].puzzle, DefaultSymbols(one[0].puzzle.ends.size())),
              "7 7\n.EB..BF\n.......\n.......\n..G..A.\n.FA..C.\n...ECD.\nD.....G\n");
    // The thread count stays at 3, which the loop above has shown to make no difference, so a
    // changed first level comes from the seed.
    options.seed = 100;
    EXPECT_NE(GenerateLevels(options)[0].solution, one[0].solution);
}

TEST(GeneratorTest, SwappableSquareMeansASecondSolution) {
    // 0 1 2 / 3 4 5 / 6 7 8. The hook 0 1 2 5 8 7 6 3 4 crosses the top-left square twice in
    // the same direction (0->1 and 3->4), so 0 3 6 7 8 5 2 1 4 joins the same ends; the snake
    // 0 1 2 5 4 3 6 7 8 turns back at each square and has no such twin.
    const Puzzle hookBoard{3, 3, std::vector<std::int32_t>(9, 0), {{0, 4}}};
    const Solution hook{{0, 1, 2, 5, 8, 7, 6, 3, 4}};
    EXPECT_EQ(SolutionProblem(hookBoard, hook), "");
    EXPECT_TRUE(HasSwappableSquare(hookBoard, hook));
    // The full search confirms what the square pattern claims: the ends 0 and 4 have more than one
    // cover.
    EXPECT_EQ(Prove(hookBoard)->verdict, Verdict::Multiple);

    // False does not mean unique: 0 3 6 7 4 1 2 5 8 also joins 0 to 8 and fills the board, but no
    // single square swap leads to it. Only Prove can settle uniqueness.
    const Puzzle snakeBoard{3, 3, std::vector<std::int32_t>(9, 0), {{0, 8}}};
    EXPECT_FALSE(HasSwappableSquare(snakeBoard, Solution{{0, 1, 2, 5, 4, 3, 6, 7, 8}}));
}

TEST(GeneratorTest, BadOptionsAreRefused) {
    GeneratorOptions options;
    options.rows = 1;
    EXPECT_NE(OptionsProblem(options), "");
    // Each bad value is put right before the next is set, so a message can only come from the
    // option under test.
    options.rows = 7;
    options.shape = "spiral";
    EXPECT_EQ(OptionsProblem(options), "unknown shape spiral");
    options.shape = "";
    // Two mask entries cannot fit a board of seven rows, whatever its width.
    options.kinds = {0, 0};
    EXPECT_EQ(OptionsProblem(options), "the mask does not match the board size");
}

// However a level's work is sliced it is the same level, and no slice does more than it was given
// unless its one step is a cover, which is never split.
TEST(GeneratorTest, ALevelMadeInSlicesIsTheSameLevel) {
    struct Case {
        int size;
        std::string shape;
        int attempts;
        std::uint64_t proofNodes;
        bool prove;
    };
    // The last two: every proof runs out of budget (the level is given up), and no proof at all.
    for (const Case& c : {Case{9, "ring", 400, 0, true}, Case{12, "", 400, 0, true},
                          Case{16, "", 400, 0, true}, Case{11, "", 3, 1, true}, Case{7, "", 400, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.shape + " " + std::to_string(c.attempts));
        GeneratorOptions options;
        options.rows = options.cols = c.size;
        options.shape = c.shape;
        options.attempts = c.attempts;
        options.proofNodes = c.proofNodes;
        options.prove = c.prove;
        options.seed = 11;
        const std::optional<GeneratedLevel> whole = GenerateLevel(options, 2);
        for (std::uint64_t work : {1, 97, 800}) {
            SteppedLevel stepped(options, 2);
            // With a slice of 1, a cover step still runs whole, so the bound is the larger of the
            // slice and the cost of one cover.
            const std::uint64_t most = std::max(work, stepped.CoverWork());
            // Advance returns true once the level is finished or given up, and TakeLevel is called
            // only after that. Work is a running total, so the difference from the previous total
            // is what the last slice did: totals of 90 and then 180 mean 90 each, within a slice
            // of 97.
            for (std::uint64_t before = 0; !stepped.Advance(work); before = stepped.Work())
                ASSERT_LE(stepped.Work() - before, most) << work;
            const std::optional<GeneratedLevel> sliced = stepped.TakeLevel();
            ASSERT_EQ(sliced.has_value(), whole.has_value()) << work;
            // Only the case with a proof budget of one node may end without a level; a budget of 0
            // must still produce one.
            EXPECT_EQ(whole.has_value(), c.proofNodes != 1);
            if (!whole) continue;
            EXPECT_EQ(sliced->puzzle.ends, whole->puzzle.ends) << work;
            EXPECT_EQ(sliced->puzzle.kinds, whole->puzzle.kinds) << work;
            EXPECT_EQ(sliced->solution, whole->solution) << work;
            // Compared exactly, with no tolerance: slicing must not alter even the last digit.
            EXPECT_EQ(sliced->difficulty, whole->difficulty) << work;
            EXPECT_EQ(sliced->attempts, whole->attempts) << work;
        }
    }
}

}  // namespace puzzletest
