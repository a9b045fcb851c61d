#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "host/platform/Resources.h"
#include "host/platform/Utf8.h"
#include "levels/LevelData.h"
#include "puzzle/PuzzleFiles.h"
#include "puzzle/PuzzleText.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace puzzletest {

using namespace Larkspur::Tanglewire;
namespace fs = std::filesystem;

// Holds one finished run. The output is copied out of the files, so a later run in the same
// scratch directory can overwrite them without changing this one.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real tool with standard output and standard error caught in files (standard output
// goes to `stdoutTo` instead when given).
ToolRun RunTool(const std::string& args, const fs::path& scratch, const std::string& stdoutTo = "") {
    fs::create_directories(scratch);
    const fs::path out = scratch / "out.txt";
    const fs::path err = scratch / "err.txt";
    fs::remove(out);
    const std::string command = std::string(TW_LEVELS_TOOL) + " " + args + " >" +
                                (stdoutTo.empty() ? out.string() : stdoutTo) + " 2>" + err.string();
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WEXITSTATUS(raw);
    run.out = FileText(out.string());
    run.err = FileText(err.string());
    return run;
}

// Every cell filled, end points kept, and each line's cells one connected piece joining its pair.
std::string GridProblem(const TextPuzzle& puzzle, const std::vector<std::string>& printed) {
    const Puzzle& p = puzzle.puzzle;
    if (static_cast<int>(printed.size()) != p.rows) return "wrong number of rows";
    std::vector<std::vector<std::string_view>> rows;
    for (const auto& row : printed) {
        size_t badByte = 0;
        const auto characters = host::Utf8Characters(row, badByte);
        if (!characters) return "a row is not UTF-8";
        rows.push_back(*characters);
        // Length is counted in characters, not bytes, so a mark past ASCII still takes up one
        // column.
        if (static_cast<int>(rows.back().size()) != p.cols) return "wrong row length";
    }
    auto at = [&](int cell) -> std::string_view {
        // Cells are numbered row by row: on a board of 5 columns, cell 7 is row 1, column 2.
        return rows[static_cast<size_t>(cell / p.cols)][static_cast<size_t>(cell % p.cols)];
    };
    const auto& symbols = puzzle.symbols;
    // The whole board is searched, closed cells included, so this helper suits boards where each
    // cell belongs to a line.
    for (int i = 0; i < p.CellCount(); ++i)
        if (std::find(symbols.begin(), symbols.end(), at(i)) == symbols.end()) return "a cell is not filled";
    for (size_t colour = 0; colour < p.ends.size(); ++colour) {
        const std::string& symbol = symbols[colour];
        if (at(p.ends[colour].first) != symbol || at(p.ends[colour].second) != symbol)
            return "an end point moved";
        // Flood fill from the line's first end through neighbours that carry the same mark.
        std::vector<bool> seen(static_cast<size_t>(p.CellCount()), false);
        std::vector<int> stack{p.ends[colour].first};
        seen[static_cast<size_t>(stack.back())] = true;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            // Left and right need their own edge tests: on 5 columns, cell 4 plus 1 is cell 5,
            // which is in range but lies on the next row. Up and down simply leave the range and
            // are dropped below.
            for (int j : {i - p.cols, i + p.cols, i % p.cols > 0 ? i - 1 : -1,
                          i % p.cols < p.cols - 1 ? i + 1 : -1}) {
                if (j < 0 || j >= p.CellCount() || seen[static_cast<size_t>(j)] || at(j) != symbol) continue;
                // Marked when pushed rather than when popped, so a cell reached from two sides
                // enters the stack once.
                seen[static_cast<size_t>(j)] = true;
                stack.push_back(j);
            }
        }
        // A cell with the mark that the fill did not reach means a second piece. This covers the
        // second end too, since it was shown above to carry the mark.
        for (int i = 0; i < p.CellCount(); ++i)
            if (at(i) == symbol && !seen[static_cast<size_t>(i)]) return "line " + symbol + " is in pieces";
    }
    return {};
}

// solve's output split into one grid per puzzle.
std::vector<std::vector<std::string>> SplitGrids(const std::string& out) {
    // Starts with one empty grid, so element 0 exists even for empty output. A blank line opens
    // the next grid: "AA", blank, "BB" gives two. A blank line at the very end would add an empty
    // third one and upset the caller's count.
    std::vector<std::vector<std::string>> grids(1);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            grids.emplace_back();
        else
            grids.back().push_back(line);
    }
    return grids;
}

// Runs `solve OPTIONS` on a board file of tests/puzzle/data and checks every grid it prints;
// returns the file's boards for the caller's own checks.
std::vector<TextPuzzle> ExpectSolvedGrids(const std::string& options, const std::string& name,
                                          const fs::path& scratch) {
    const ToolRun run = RunTool(
        "solve " + options + " " + std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/" + name, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    auto puzzles = DataBoards(name);  // returned, so not const: it moves out
    const auto grids = SplitGrids(run.out);
    EXPECT_EQ(grids.size(), puzzles.size());
    for (size_t k = 0; k < puzzles.size() && k < grids.size(); ++k) {
        SCOPED_TRACE(name + " puzzle " + std::to_string(k + 1));
        EXPECT_EQ(puzzles[k].problem, "");
        EXPECT_EQ(GridProblem(puzzles[k], grids[k]), "");
    }
    return puzzles;
}

TEST(LevelsToolTest, SolvesShippedBoardsAndWritesPlayableLevels) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool");
    // Level files left by an earlier run would satisfy the checks below even if the tool wrote
    // nothing.
    fs::remove_all(scratch);
    const auto puzzles =
        ExpectSolvedGrids("--level-out " + (scratch / "levels").string(), "generated.txt", scratch);
    ASSERT_EQ(puzzles.size(), 3u);
    for (size_t k = 0; k < puzzles.size(); ++k) {
        SCOPED_TRACE("puzzle " + std::to_string(k + 1));
        // Level files are named after the puzzle's position in the input, counted from 1.
        const fs::path file = scratch / "levels" / (std::to_string(k + 1) + ".txt");
        LevelData level(host::TextAsset::FromFile(file.string()), "tool", 0);
        ASSERT_TRUE(level.IsUsable());
        EXPECT_EQ(level.Id(), "puzzle_" + std::to_string(k + 1));
        EXPECT_EQ(level.GridRows(), puzzles[k].puzzle.rows);
        EXPECT_EQ(level.GridCols(), puzzles[k].puzzle.cols);
    }
}

// A route that settles inside a slice while another thread reads the race's books must not be
// taken as settled before its cost is brought up to date, or the threads part ways and one spins on.
// That showed in about half the runs of this tool on these boards; a run that hangs is cut off.
TEST(LevelsToolTest, RacesOnManyThreadsAlwaysEnd) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_race");
    fs::create_directories(scratch);
    const std::string command = "timeout 30 " + std::string(TW_LEVELS_TOOL) + " solve --threads 8 " +
                                std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/wide.txt >" +
                                (scratch / "out.txt").string() + " 2>&1";
    for (int run = 0; run < 8; ++run) {
        const int raw = std::system(command.c_str());
        ASSERT_EQ(WEXITSTATUS(raw), 0) << "run " << run << " (124: cut off after 30 s)";
    }
}

TEST(LevelsToolTest, SolvesBoardsWithMoreThan64Lines) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_wide");
    fs::remove_all(scratch);
    const auto puzzles = ExpectSolvedGrids("", "wide.txt", scratch);
    ASSERT_EQ(puzzles.size(), 3u);
    // 64 is the number of bits in one machine word, so these boards need a colour set wider than
    // that.
    for (const TextPuzzle& puzzle : puzzles) EXPECT_GT(puzzle.puzzle.ends.size(), 64u);
    // The text form has a mark for every line count the solver takes, and reads back as written.
    const ToolRun made = RunTool(
        "generate --size 20x20 --lines 90-100 --format text --no-proof --count 1 --seed 5 --threads 2",
        scratch);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto back = ParsePlainText(made.out);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].problem, "");
    EXPECT_GE(back[0].puzzle.ends.size(), 90u);
    // Compares the whole output, so the tool must print the board and nothing else, and the reader
    // must lose nothing.
    EXPECT_EQ(FormatPlainPuzzle(back[0].puzzle, back[0].symbols), made.out);
    const ToolRun tooMany =
        RunTool("generate --size 40x40 --lines 250-300 --format text --no-proof", scratch);
    // The range starts within the limit and ends past it. It has to be refused as a usage error,
    // before any board is printed.
    EXPECT_EQ(tooMany.status, 2);
    EXPECT_NE(tooMany.err.find("the line range must be 1 to 256"), std::string::npos) << tooMany.err;
    EXPECT_EQ(tooMany.out, "");
}

// Boards the link search alone does not settle soon: a dense 40 x 40 level file (clause learning
// takes it) and open boards with few long lines (the windows take them).
TEST(LevelsToolTest, SolvesBigDenseAndOpenBoards) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_big");
    fs::remove_all(scratch);
    const std::string data = std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/";
    // Its 200-odd lines reach far past the ASCII marks: every cell still prints its line's mark.
    const ToolRun dense =
        RunTool("solve --level-out " + (scratch / "levels").string() + " " + data + "dense40.txt", scratch);
    ASSERT_EQ(dense.status, 0) << dense.err;
    const TextPuzzle level = ParseLevelText("dense40.txt", FileText(data + "dense40.txt"));
    const Puzzle& board = level.puzzle;
    ASSERT_EQ(board.rows, 40);
    ASSERT_EQ(board.cols, 40);
    ASSERT_GT(board.ends.size(), 200u);
    EXPECT_EQ(dense.out.find('.'), std::string::npos);
    EXPECT_EQ(GridProblem(level, SplitGrids(dense.out)[0]), "");
    LevelData solved(host::TextAsset::FromFile((scratch / "levels" / "1.txt").string()), "tool", 0);
    ASSERT_TRUE(solved.IsUsable());
    Solution paths;
    for (const auto& line : solved.LinePositions()) {
        paths.emplace_back();
        for (const CellPos& at : line) paths.back().push_back(at.row * board.cols + at.col);
    }
    EXPECT_EQ(SolutionProblem(board, paths), "");

    // One open board shows the tool reaches the windows; the solver's own tests take all three.
    const TextPuzzle open = DataBoards("open_wide.txt")[1];
    std::ofstream(scratch / "open.txt") << FormatPlainPuzzle(open.puzzle, open.symbols);
    const ToolRun opened = RunTool("solve " + (scratch / "open.txt").string(), scratch);
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(GridProblem(open, SplitGrids(opened.out)[0]), "");
}

// Plain text boards of 40 x 40 with 200-odd lines, their marks mostly past ASCII: unproven ones
// that the link search does not settle in its first round, and proven ones as `generate` makes
// them by default.
TEST(LevelsToolTest, SolvesDenseTextBoardsWithAMarkInEveryCell) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_dense_text");
    fs::remove_all(scratch);
    // Both files go through the same checks; only the way their boards were made differs.
    for (const std::string name : {"dense40_text.txt", "unique40_text.txt"}) {
        const auto puzzles = ExpectSolvedGrids("--threads 4", name, scratch);
        ASSERT_EQ(puzzles.size(), 3u) << name;
        for (const TextPuzzle& puzzle : puzzles) {
            EXPECT_EQ(puzzle.puzzle.rows, 40);
            EXPECT_EQ(puzzle.puzzle.cols, 40);
            EXPECT_GE(puzzle.puzzle.ends.size(), 200u);
        }
    }
}

TEST(LevelsToolTest, CheckPrintsOneLinePerPuzzleAndFailsOnBadOnes) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // Unique, then malformed, then two solutions, then unsolvable (no way to fill the middle column).
    std::ofstream(scratch / "mixed.txt")
        << "3 2\nA.A\nB.B\n\n3 1\nA.B\n\n3 3\nA..\n...\n..A\n\n3 3\nA.B\n...\nA.B\n";
    const ToolRun check = RunTool("check " + (scratch / "mixed.txt").string(), scratch / "check");
    // One bad puzzle makes the status 1, yet the other puzzles still get their answers.
    EXPECT_EQ(check.status, 1);
    std::istringstream lines(check.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Four boards give three lines, because the malformed one is reported on standard error
    // instead.
    ASSERT_EQ(got.size(), 3u) << check.out;
    // The last field must be a whole number, but its value is left open.
    const std::regex form(R"(^(\d+) (unique|multiple|unsolvable) (\d+)$)");
    // The numbers are positions in the file: the malformed board still uses up number 2, so the
    // next answer is 3.
    const char* expected[][2] = {{"1", "unique"}, {"3", "multiple"}, {"4", "unsolvable"}};
    for (size_t k = 0; k < got.size(); ++k) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(got[k], match, form)) << got[k];
        EXPECT_EQ(match[1], expected[k][0]);
        EXPECT_EQ(match[2], expected[k][1]);
    }
    EXPECT_NE(check.err.find("puzzle 2: malformed: the mark 'A' appears 1 time, not twice"),
              std::string::npos)
        << check.err;

    const ToolRun solve = RunTool("solve " + (scratch / "mixed.txt").string(), scratch / "solve");
    EXPECT_EQ(solve.status, 1);
    EXPECT_NE(solve.err.find("puzzle 2: malformed"), std::string::npos);
    // Here the unsolvable board is named on standard error, whereas check gives it as a verdict on
    // standard output.
    EXPECT_NE(solve.err.find("puzzle 4: unsolvable"), std::string::npos);
    // rfind with position 0 matches at the start of the text or not at all, so this tests that the
    // output begins with the first board's grid.
    EXPECT_EQ(solve.out.rfind("AAA\nBBB\n", 0), 0u) << solve.out;

    // An unknown command is a usage error with status 2; a file that cannot be read, next, is a
    // failed run with status 1.
    EXPECT_EQ(RunTool("frobnicate", scratch / "usage").status, 2);
    EXPECT_EQ(RunTool("check " + (scratch / "missing.txt").string(), scratch / "missing").status, 1);
}

// Rows longer than "cols": the game reads the first "cols" cells of each row, so a reader that ran
// the rows together would see another board. Both refuse the file, in the same words.
TEST(LevelsToolTest, RefusesLevelRowsOfTheWrongLengthAsTheGameDoes) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_rows");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string lines = ",\"line_coords\":[[0,0,0,1],[1,0,1,1]]}";
    // Run together, the first has a block under an end point; the second has no way to fill (1,1).
    const std::string files[] = {
        "long\n{\"rows\":2,\"cols\":2,\"cells\":[[0,0,1],[0,0]]" + lines,
        "long\n{\"rows\":2,\"cols\":2,\"cells\":[[0,0,1],[1,0,0]],\"line_coords\":[[0,0,0,1]]}",
    };
    const std::string problem = "row 0 of \"cells\" has 3 cells, not 2 (\"cols\")";
    for (size_t k = 0; k < std::size(files); ++k) {
        SCOPED_TRACE(files[k]);
        const fs::path file = scratch / ("long" + std::to_string(k) + ".txt");
        std::ofstream(file, std::ios::binary) << files[k];
        const ToolRun check = RunTool("check " + file.string(), scratch / "check");
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, "");
        EXPECT_EQ(check.err, "puzzle 1: malformed: " + problem + "\n");
        testsupport::LogCapture log;
        LevelData level(host::TextAsset::FromFile(file.string()), "p", 0);
        EXPECT_FALSE(level.IsUsable());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text,
                  "[LevelData] Level 1 of pack p (" + file.stem().string() + ") cannot be used: " + problem);
    }
}

// Boards past the tool's bound are refused before one is built, masks past the largest board
// before they are read whole (/dev/zero never ends), and counts and line ranges it cannot honour
// before any work: each with a message, never an abort or a quiet default.
TEST(LevelsToolTest, RefusesBoardsAndOptionsPastItsBounds) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_bounds");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string wideRow = "A" + std::string(255, '.') + "A";
    std::ofstream(scratch / "wide.txt") << "257 1\n" << wideRow << "\n";
    std::string cells = "[0";
    for (int c = 1; c < 257; ++c) cells += ",0";
    std::ofstream(scratch / "wide_level.txt")
        << "wide\n{\"rows\":1,\"cols\":257,\"cells\":[" << cells << "]],\"line_coords\":[[0,0,0,256]]}";
    std::ofstream(scratch / "long_mask.txt") << std::string(41, '.') << "\n";
    std::ofstream tall(scratch / "tall_mask.txt");
    for (int r = 0; r < 41; ++r) tall << "....\n";
    tall.close();

    const std::string out = " --out " + (scratch / "made").string();
    const std::string tooBig =
        "malformed: the board is 257 x 1 cells, larger than the largest of 256 x 256\n";
    const std::string lineRange = "generate: the line range must be 1 to 256, low to high\n";
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"check " + (scratch / "wide.txt").string(), 1, "puzzle 1: " + tooBig},
        {"check " + (scratch / "wide_level.txt").string(), 1, "puzzle 1: " + tooBig},
        {"generate --size 6x5 --lines 0-5 --format text", 2, lineRange},
        {"generate --size 6x5 --lines 0-0 --format text", 2, lineRange},
        {"generate --size 6x5 --count 2000000000 --format text", 2,
         "generate: at most 10000 levels a run, not 2000000000\n"},
        {"generate --mask " + (scratch / "long_mask.txt").string() + out, 2,
         "generate: " + (scratch / "long_mask.txt").string() +
             ": row 1 of the mask is longer than 40 cells\n"},
        {"generate --mask /dev/zero" + out, 2,
         "generate: /dev/zero: row 1 of the mask is longer than 40 cells\n"},
        {"generate --mask " + (scratch / "tall_mask.txt").string() + out, 2,
         "generate: " + (scratch / "tall_mask.txt").string() + ": the mask has more than 40 rows\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = RunTool(c.args, scratch / "run");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(fs::exists(scratch / "made"));
}

// Output that cannot be written (a full disk: /dev/full, directly or through a link where a file
// goes) is reported, the rest still written, and the run exits 3.
TEST(LevelsToolTest, WritesThatFailAreReportedAndFailTheRun) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_full");
    fs::remove_all(scratch);
    fs::create_directories(scratch / "made");
    fs::create_directories(scratch / "solved");
    const std::string boards = (scratch / "boards.txt").string();
    std::ofstream(boards) << "3 2\nA.A\nB.B\n";
    fs::create_symlink("/dev/full", scratch / "made" / "002.txt");
    fs::create_symlink("/dev/full", scratch / "solved" / "1.txt");
    const std::string made = (scratch / "made").string();
    const std::string stdoutFull = "standard output cannot be written: No space left on device\n";
    struct Case {
        std::string args;
        std::string stdoutTo;
        std::string err;
    };
    const Case cases[] = {
        {"solve " + boards, "/dev/full", stdoutFull},
        {"check " + boards, "/dev/full", stdoutFull},
        {"generate --size 5x5 --count 3 --format text", "/dev/full",
         stdoutFull +
             "generated 3 of 3 levels in * s (* per second)\ngenerate: only 0 of 3 levels printed\n"},
        {"solve --level-out " + (scratch / "solved").string() + " " + boards, "",
         "puzzle 1: cannot write " + (scratch / "solved" / "1.txt").string() + ": No space left on device\n"},
        {"generate --size 5x5 --count 3 --out " + made, "",
         "generate: cannot write " + made +
             "/002.txt: No space left on device\n"
             "generated 3 of 3 levels in * s (* per second)\ngenerate: only 2 of 3 files written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = RunTool(c.args, scratch / "run", c.stdoutTo);
        EXPECT_EQ(run.status, 3);
        const std::string err =
            std::regex_replace(run.err, std::regex(R"(in [0-9.]+ s \([0-9.]+ per)"), "in * s (* per");
        EXPECT_EQ(err, c.err);
    }
    for (const char* name : {"001.txt", "003.txt"}) {
        LevelData level(host::TextAsset::FromFile((scratch / "made" / name).string()), "t", 0);
        EXPECT_TRUE(level.IsUsable()) << name;
    }
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Starts the real tool without a shell (so Ctrl-C is not ignored as in a script's background
// job), standard error caught in `err`; returns its process id.
pid_t StartTool(const std::vector<std::string>& args, const fs::path& err) {
    std::vector<std::string> argv{TW_LEVELS_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to 20 s for the process to end, then kills it; its wait status, or -1 when it hung.
int WaitFor(pid_t pid) {
    for (int k = 0; k < 2000; ++k) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Ctrl-C stops `generate` at the next level or file: what was finished is named, every file it
// leaves is complete, and the run ends as the signal ends it. Interrupted while making levels it
// writes nothing; while writing, a pipe in the place of the second file holds it there.
TEST(LevelsToolTest, InterruptedGenerateLeavesOnlyCompleteFilesAndSaysWhatItFinished) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool_interrupt");
    fs::remove_all(scratch);
    fs::create_directories(scratch / "writing");
    ASSERT_EQ(mkfifo((scratch / "writing" / "002.txt").c_str(), 0644), 0);
    const pid_t writing =
        StartTool({"generate", "--size", "5x5", "--count", "3", "--out", (scratch / "writing").string()},
                  scratch / "writing_err.txt");
    ASSERT_GT(writing, 0);
    for (int k = 0; k < 2000 && !fs::exists(scratch / "writing" / "001.txt"); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // on to the pipe
    kill(writing, SIGINT);
    int status = WaitFor(writing);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::string err = FileText((scratch / "writing_err.txt").string());
    EXPECT_NE(err.find("generate: interrupted: 1 of 3 files written, up to 001.txt\n"), std::string::npos)
        << err;
    LevelData first(host::TextAsset::FromFile((scratch / "writing" / "001.txt").string()), "t", 0);
    EXPECT_TRUE(first.IsUsable());
    EXPECT_FALSE(fs::exists(scratch / "writing" / "003.txt"));

    // Big boards without proof: a thousand of them take minutes, one a fraction of a second.
    const pid_t making = StartTool({"generate", "--size", "40x40", "--no-proof", "--count", "1000",
                                    "--threads", "2", "--out", (scratch / "making").string()},
                                   scratch / "making_err.txt");
    ASSERT_GT(making, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(making, SIGINT);
    status = WaitFor(making);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::string made = FileText((scratch / "making_err.txt").string());
    EXPECT_TRUE(std::regex_search(
        made, std::regex(R"(generate: interrupted after making \d+ of 1000 levels; nothing written\n)")))
        << made;
    EXPECT_FALSE(fs::exists(scratch / "making"));
}

TEST(LevelsToolTest, GenerateWritesLevelsTheGameReads) {
    const fs::path scratch = testsupport::ScratchDir("levels_tool");
    fs::remove_all(scratch);
    const ToolRun run =
        RunTool("generate --size 6x5 --count 3 --seed 4 --threads 2 --shape stones --by-difficulty --out " +
                    (scratch / "made").string() + " --id-prefix trial",
                scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    for (int k = 1; k <= 3; ++k) {
        char name[16];
        // File names and ids share the number padded to three digits: 001, 002, 003.
        std::snprintf(name, sizeof name, "%03d", k);
        LevelData level(host::TextAsset::FromFile((scratch / "made" / (std::string(name) + ".txt")).string()),
                        "t", 0);
        ASSERT_TRUE(level.IsUsable());
        EXPECT_EQ(level.Id(), std::string("trial_") + name);
        // The size option is width by height, so 6x5 means 6 columns and 5 rows.
        EXPECT_EQ(level.GridCols(), 6);
        EXPECT_EQ(level.GridRows(), 5);
    }
    // Feeds a generated level file back in, which also shows that check reads level files and not
    // just plain text boards.
    const ToolRun check = RunTool("check " + (scratch / "made").string() + "/001.txt", scratch / "check");
    EXPECT_EQ(check.out.rfind("1 unique ", 0), 0u) << check.out;
    // A shape name that is not known counts as a usage error.
    EXPECT_EQ(RunTool("generate --size 6x5 --shape spiral --out x", scratch / "bad").status, 2);
}

}  // namespace puzzletest
