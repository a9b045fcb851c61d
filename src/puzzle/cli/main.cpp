// tanglewire-levels: solve, check and generate boards, from level files or plain text grids.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/platform/Files.h"
#include "puzzle/AllRoutes.h"
#include "puzzle/Generator.h"
#include "puzzle/Prover.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/SolveResult.h"
#include "puzzle/cli/Interrupt.h"
#include "puzzle/cli/MaskFile.h"
#include "puzzle/cli/Output.h"
#include "puzzle/cli/Progress.h"

namespace fs = std::filesystem;
using namespace Larkspur::Tanglewire;

namespace {

// These are the process exit statuses, joined by ExitWriteFault (3) from Output.h. Each command
// returns one of them, and main hands it straight to the shell.
constexpr int ExitOk = 0;
// Also returned for an input file that cannot be read, and by generate when it made fewer levels
// than were asked for.
constexpr int ExitPuzzleFault = 1;
// Besides bad arguments this covers a mask that fails to load and an output folder that cannot be
// made.
constexpr int ExitUsage = 2;

const char* const Usage =
    "usage:\n"
    "  tanglewire-levels solve [--level-out DIR] [--threads N] [FILE...]\n"
    "  tanglewire-levels check [FILE...]\n"
    "  tanglewire-levels generate --size WxH [--lines MIN-MAX] [--shape NAME | --mask FILE] [--seed N]\n"
    "                             [--count N] [--threads N] [--out DIR] [--id-prefix ID] [--format "
    "level|text]\n"
    "                             [--by-difficulty] [--no-proof]\n"
    "FILE is a level file of the game or a plain text grid in UTF-8 (\"W H\", then H rows; '.' empty,\n"
    "any other character an end point); no FILE or \"-\" reads standard input.\n";

// The number is the board's place among all inputs together, not within its own file; messages,
// check's output and the file names of solve all use it.
struct NumberedPuzzle {
    int number;
    TextPuzzle text;
};

// A malformed puzzle is named on standard error and marks the run as faulty; the rest go on.
bool Wellformed(const NumberedPuzzle& item, int& status) {
    // An empty problem text means the board parsed. The status is raised here and never set back
    // to ExitOk, so one bad board marks the whole run.
    if (item.text.problem.empty()) return true;
    std::fprintf(stderr, "puzzle %d: malformed: %s\n", item.number, item.text.problem.c_str());
    status = ExitPuzzleFault;
    return false;
}

// Reads the whole input into memory, because the format is chosen from the complete text
// afterwards.
bool ReadAll(const std::string& path, std::string& text) {
    if (path == "-") {
        std::ostringstream out;
        // Empty input puts the fail state on `out`, not on a stream anyone checks, so the caller
        // gets an empty text and true.
        out << std::cin.rdbuf();
        text = out.str();
        return true;
    }
    // Binary mode hands the bytes to the parsers unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Every board of the inputs, numbered from 1 in the order given; false when a file is unreadable.
bool LoadPuzzles(const std::vector<std::string>& files, std::vector<NumberedPuzzle>& puzzles) {
    bool ok = true;
    for (const std::string& file : files) {
        std::string text;
        if (!ReadAll(file, text)) {
            std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            // An unreadable file takes no number and does not stop the others, so the callers
            // still work through what was loaded and end with a fault status.
            ok = false;
            continue;
        }
        // A plain text file can hold several boards, while any other text is taken as a single
        // level file. With three grids in the first file, a level file after it becomes puzzle 4.
        if (IsPlainText(text)) {
            for (TextPuzzle& puzzle : ParsePlainText(text))
                puzzles.push_back({static_cast<int>(puzzles.size()) + 1, std::move(puzzle)});
        } else {
            puzzles.push_back({static_cast<int>(puzzles.size()) + 1, ParseLevelText(file, text)});
        }
    }
    return ok;
}

// Prints the first solution found for each board and, with a folder given, also writes it as a
// level file. Malformed and unsolvable boards are reported and skipped; a failure of standard
// output ends the run at once.
int Solve(const std::vector<std::string>& files, const std::string& levelOut, int threads) {
    std::vector<NumberedPuzzle> puzzles;
    int status = LoadPuzzles(files, puzzles) ? ExitOk : ExitPuzzleFault;
    // The folder is made before any solving, so an unusable path is reported before time goes into
    // the boards.
    if (!levelOut.empty()) {
        std::error_code error;
        fs::create_directories(levelOut, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot make the folder: %s\n", levelOut.c_str(),
                         error.message().c_str());
            return ExitUsage;
        }
    }
    // Kept apart from status because a failed write must win at the end, even over an unsolvable
    // board found later.
    bool writeFailed = false;
    ProgressBar bar("solving", static_cast<int>(puzzles.size()));
    for (size_t k = 0; k < puzzles.size(); ++k) {
        const NumberedPuzzle& item = puzzles[k];
        bar.Update(static_cast<int>(k));
        if (!Wellformed(item, status)) continue;
        SolveResult result = FirstSolutionByAllRoutes(item.text.puzzle, threads);
        if (result.count == 0) {
            std::fprintf(stderr, "puzzle %d: unsolvable\n", item.number);
            status = ExitPuzzleFault;
            continue;
        }
        const Solution& solution = result.solutions.front();
        std::cout << (k > 0 ? "\n" : "")
                  << FormatPlainSolution(item.text.puzzle, solution, item.text.symbols);
        // Without standard output the remaining solutions have nowhere to go, so the run stops
        // here instead of solving on.
        if (!StandardOutputWritten()) return ExitWriteFault;
        if (!levelOut.empty()) {
            // Files take the board's number without padding: puzzle 3 goes to 3.txt with the id
            // puzzle_3. Skipped boards leave gaps in the numbering.
            const fs::path path = fs::path(levelOut) / (std::to_string(item.number) + ".txt");
            std::string error;
            const std::string text =
                LevelFileText("puzzle_" + std::to_string(item.number), item.text.puzzle, solution);
            if (!host::Files::WriteWhole(path.string(), text, error)) {
                std::fprintf(stderr, "puzzle %d: cannot write %s: %s\n", item.number, path.c_str(),
                             error.c_str());
                // The loop goes on after a failed file, since the solution has already been
                // printed and later files may still succeed.
                writeFailed = true;
            }
        }
    }
    bar.Finish();
    return writeFailed ? ExitWriteFault : status;
}

// Prints one line per well-formed board: its number, the verdict's name and the milliseconds the
// proof took, separated by spaces.
int Check(const std::vector<std::string>& files) {
    std::vector<NumberedPuzzle> puzzles;
    int status = LoadPuzzles(files, puzzles) ? ExitOk : ExitPuzzleFault;
    ProgressBar bar("checking", static_cast<int>(puzzles.size()));
    for (size_t k = 0; k < puzzles.size(); ++k) {
        const NumberedPuzzle& item = puzzles[k];
        bar.Update(static_cast<int>(k));
        if (!Wellformed(item, status)) continue;
        // The clock is read just round the proof, so parsing and printing do not count; a steady
        // clock is not upset by changes to the system time.
        const auto start = std::chrono::steady_clock::now();
        const Proof proof = *Prove(item.text.puzzle);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::cout << item.number << ' ' << VerdictName(proof.verdict) << ' ' << ms.count() << '\n';
        if (!StandardOutputWritten()) return ExitWriteFault;
        // No other verdict changes the status, so a board judged anything but unsolvable still
        // lets the run end with ExitOk.
        if (proof.verdict == Verdict::Unsolvable) status = ExitPuzzleFault;
    }
    bar.Finish();
    return status;
}

// Splits at the first separator and demands that both numbers use up their halves. "9x12" splits
// at 1 and gives 9 and 12, the second using 2 of 4 - 1 - 1 = 2 characters; "9x12a" leaves one over
// and fails. `first` may already be changed when false comes back.
bool ParsePair(const std::string& text, char separator, int& first, int& second) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    // std::stoi throws on an empty half, as in "9x", and on a number too large for int; both count
    // as a bad pair.
    try {
        size_t used = 0;
        first = std::stoi(text.substr(0, at), &used);
        if (used != at) return false;
        second = std::stoi(text.substr(at + 1), &used);
        return used == text.size() - at - 1;
    } catch (...) {
        return false;
    }
}

// The default thread count of generate and solve.
int AllCores() {
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// What WriteLevels managed to do, from which Generate builds its closing message and exit status.
struct WriteTally {
    size_t written = 0;
    std::string last;  // the last file written
    bool failed = false;
};

// Writes the levels in order as DIR/001.txt... (or to standard output without a folder), until
// standard output fails or an interrupt arrives; each file that cannot be written is named.
WriteTally WriteLevels(const std::vector<GeneratedLevel>& levels, const std::string& format,
                       const std::string& prefix, const std::string& outDir) {
    WriteTally tally;
    // The interrupt is looked at between levels, so a level already being written is finished
    // first if its write succeeds.
    for (size_t k = 0; k < levels.size() && !Interrupt::Requested(); ++k) {
        const GeneratedLevel& level = levels[k];
        // 24 bytes hold the longest 64-bit number, 20 digits, and its end mark.
        char number[24];
        // Three digits is a minimum width: k = 0 gives 001 and k = 999 gives 1000. The number is
        // the place in the list as passed in, after any sorting.
        std::snprintf(number, sizeof number, "%03zu", k + 1);
        const std::string text =
            format == "text" ? FormatPlainPuzzle(level.puzzle, DefaultSymbols(level.puzzle.ends.size()))
                             : LevelFileText(prefix + "_" + number, level.puzzle, level.solution);
        const std::string name = std::string(number) + ".txt";
        if (outDir.empty()) {
            std::cout << (k > 0 ? "\n" : "") << text;
            if (!StandardOutputWritten()) {
                // A failed standard output would fail for the later levels too, so this ends the
                // loop, whereas a failed file below just moves on to the next.
                tally.failed = true;
                break;
            }
        } else if (std::string error, path = (fs::path(outDir) / name).string();
                   !host::Files::WriteWhole(path, text, error)) {
            // Such a write is not counted as a failure, so the run is reported as interrupted.
            // This test must come before the message and the flag.
            if (Interrupt::Requested()) break;  // the signal cut the write short
            std::fprintf(stderr, "generate: cannot write %s: %s\n", path.c_str(), error.c_str());
            tally.failed = true;
            continue;
        }
        ++tally.written;
        tally.last = name;
    }
    return tally;
}

// Works in a fixed order: read the options, check them together, generate all levels in memory,
// sort them if asked, then write. Nothing is written before generation ends, which is what lets
// sorting decide the file numbers.
int Generate(const std::vector<std::string>& args) {
    GeneratorOptions options;
    options.threads = AllCores();
    std::string outDir;
    std::string prefix = "level";
    std::string format = "level";
    std::string mask;
    bool sizeGiven = false;
    bool linesGiven = false;
    bool byDifficulty = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Takes the next argument as the option's value and moves k past it. At the end of the
        // list it returns the marker "\x01", which the check after the chain turns into an error.
        auto value = [&]() -> std::string { return k + 1 < args.size() ? args[++k] : std::string("\x01"); };
        std::string v;
        bool good = true;
        // The number parsers throw on text that is no number or is out of range. Each branch
        // stores the value in v before parsing, so the message can still quote it.
        try {
            if (arg == "--size")
                good = ParsePair(v = value(), 'x', options.cols, options.rows), sizeGiven = true;
            else if (arg == "--lines")
                good = ParsePair(v = value(), '-', options.minLines, options.maxLines), linesGiven = true;
            else if (arg == "--shape")
                options.shape = v = value();
            else if (arg == "--mask")
                mask = v = value();
            else if (arg == "--seed")
                options.seed = std::stoull(v = value());
            else if (arg == "--count")
                options.count = std::stoi(v = value());
            else if (arg == "--threads")
                options.threads = std::stoi(v = value());
            else if (arg == "--out")
                outDir = v = value();
            else if (arg == "--id-prefix")
                prefix = v = value();
            else if (arg == "--format")
                good = (v = value()) == "level" || v == "text", format = v;
            else if (arg == "--by-difficulty")
                byDifficulty = true;
            else if (arg == "--no-proof")
                options.prove = false;
            else
                good = false;
        } catch (...) {
            good = false;
        }
        // The marker is tested here for all options at once, because those that take plain text,
        // such as --out, would otherwise accept it as their value.
        if (!good || v == "\x01") {
            std::fprintf(stderr, "generate: bad option %s %s\n%s", arg.c_str(), v == "\x01" ? "" : v.c_str(),
                         Usage);
            return ExitUsage;
        }
    }
    std::string problem;
    // Loaded after all options are read, so the mask's own rows and columns replace those of
    // --size wherever the two stand on the command line.
    if (!mask.empty() && !LoadMask(mask, options, problem)) {
        std::fprintf(stderr, "generate: %s\n", problem.c_str());
        return ExitUsage;
    }
    if (!sizeGiven && mask.empty()) {
        std::fprintf(stderr, "generate: --size or --mask is needed\n%s", Usage);
        return ExitUsage;
    }
    // Given, a range must hold a line: 0-0 would otherwise quietly pick the size's own range.
    if (linesGiven) problem = LineRangeProblem(options.minLines, options.maxLines);
    // Each check runs only while no problem has been found, so the user sees the first one.
    if (problem.empty()) problem = OptionsProblem(options);
    if (problem.empty() && format == "text" && (!options.shape.empty() || !options.kinds.empty()))
        problem = "the plain text form has no blocks or blank cells; use --format level for shaped boards";
    // Since level is the default format, printing to standard output takes --format text.
    if (problem.empty() && format == "level" && outDir.empty()) problem = "level files need --out DIR";
    if (!problem.empty()) {
        std::fprintf(stderr, "generate: %s\n", problem.c_str());
        return ExitUsage;
    }
    // Installed only once the options have passed; until then Ctrl-C ends the program in the usual
    // way.
    Interrupt::Catch();
    const auto start = std::chrono::steady_clock::now();
    ProgressBar bar("generating", options.count);
    // The lambda moves the bar, and Interrupt::Requested is handed over as the test for stopping
    // early.
    std::vector<GeneratedLevel> levels = GenerateLevels(
        options, [&](int done) { bar.Update(done); }, Interrupt::Requested);
    bar.Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // EndRun raises the stored signal, so it may be called only after Requested has returned true.
    // It does not return, and the levels made so far are dropped.
    if (Interrupt::Requested()) {
        std::fprintf(stderr, "generate: interrupted after making %zu of %d levels; nothing written\n",
                     levels.size(), options.count);
        Interrupt::EndRun();
    }
    if (byDifficulty)
        std::stable_sort(levels.begin(), levels.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
            // The sort is stable, so levels of equal difficulty keep the order they were generated
            // in.
            return a.difficulty < b.difficulty;
        });
    if (!outDir.empty()) {
        std::error_code error;
        fs::create_directories(outDir, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot make the folder: %s\n", outDir.c_str(), error.message().c_str());
            return ExitUsage;
        }
    }
    const WriteTally tally = WriteLevels(levels, format, prefix, outDir);
    // The time was taken before sorting and writing, so the rate is that of generation alone; 50
    // levels in 2 s show as 25.0 per second.
    std::fprintf(stderr, "generated %zu of %d levels in %.2f s (%.1f per second)\n", levels.size(),
                 options.count, seconds, seconds > 0 ? static_cast<double>(levels.size()) / seconds : 0.0);
    std::string summary = std::to_string(tally.written) + " of " + std::to_string(levels.size()) +
                          (outDir.empty() ? " levels printed" : " files written");
    // Tested before tally.failed, so an interrupted run ends by its signal even if an earlier file
    // failed. The summary then reads like "3 of 10 files written, up to 003.txt".
    if (Interrupt::Requested()) {
        if (!outDir.empty() && !tally.last.empty()) summary += ", up to " + tally.last;
        std::fprintf(stderr, "generate: interrupted: %s\n", summary.c_str());
        Interrupt::EndRun();
    }
    if (tally.failed) {
        std::fprintf(stderr, "generate: only %s\n", summary.c_str());
        return ExitWriteFault;
    }
    // Generation may return fewer levels than asked for; those are still written, but the status
    // tells a script that the count was not met.
    return static_cast<int>(levels.size()) == options.count ? ExitOk : ExitPuzzleFault;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Asking for help is a success and goes to standard output; giving no arguments is a usage
    // error and goes to standard error.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? ExitUsage : ExitOk;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    // generate parses its own options, so it must branch off before the loop below, which knows
    // just those of solve.
    if (command == "generate") return Generate(args);
    std::string levelOut;
    int threads = AllCores();
    std::vector<std::string> files;
    for (size_t k = 0; k < args.size(); ++k) {
        // Both options need a value after them. As the last argument, --level-out falls through to
        // the unknown option message, as it does for check.
        if (command == "solve" && args[k] == "--level-out" && k + 1 < args.size()) {
            levelOut = args[++k];
        } else if (command == "solve" && args[k] == "--threads" && k + 1 < args.size()) {
            const std::string& value = args[++k];
            try {
                threads = std::stoi(value);
            } catch (...) {
                // Zero stands for text that is no number, so it shares the range check and message
                // below.
                threads = 0;
            }
            if (threads < 1) {
                std::fprintf(stderr, "solve: --threads wants a positive whole number, not %s\n",
                             value.c_str());
                return ExitUsage;
            }
        } else if (args[k].size() > 1 && args[k].rfind("--", 0) == 0) {
            std::fprintf(stderr, "%s: unknown option %s\n%s", command.c_str(), args[k].c_str(), Usage);
            return ExitUsage;
        } else {
            files.push_back(args[k]);
        }
    }
    // With no files named, the boards come from standard input, which ReadAll knows as "-".
    if (files.empty()) files.push_back("-");
    if (command == "solve") return Solve(files, levelOut, threads);
    if (command == "check") return Check(files);
    std::fprintf(stderr, "unknown command %s\n%s", command.c_str(), Usage);
    return ExitUsage;
}
