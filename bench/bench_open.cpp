// The level engine on open boards as collections publish them (tests/puzzle/data/open_set: 12 x 12
// to 36 x 20, a line per 10 to 25 cells): per board, `solve`'s route on two threads, each of its
// routes alone on one, `check`'s proof, and the CaDiCaL yardstick to a first solution and counting
// to two, in the same binary. Every run stops at the limit (TW_OPEN_LIMIT
// seconds, 20 unless set). The table and the targets are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/AllRoutes.h"
#include "puzzle/Prover.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/sat/SatBaseline.h"

using namespace Larkspur::Tanglewire;

namespace {

// Every puzzle found in the data directory becomes one Board, and main registers one benchmark per
// Board before any of them runs. BM_Open times the solving routes, the SAT counter and the proof
// through Timed, which stops a run that outlasts the limit, and appends one Row to `rows`. After
// the last benchmark main prints `rows` as a table and derives the totals from the same values.
struct Board {
    std::string name;
    Puzzle puzzle;
};

// A time in ms, or negative when the run hit the limit.
struct Row {
    // The times default to 0 and are all overwritten by BM_Open; readers test only the sign, so a
    // stopped run needs no separate flag.
    std::string name;
    int cells = 0, lines = 0;
    double solve = 0, links = 0, narrow = 0, clauses = 0, windows = 0, sat1 = 0, sat2 = 0, check = 0;
    std::string verdict;
};
// Filled in the order the benchmarks run; a board left out by a benchmark filter has no row and is
// not counted in the totals.
std::vector<Row> rows;

// The variable is read afresh at each call. atof gives 0 for text that does not start with a
// number.
double Limit() {
    const char* text = std::getenv("TW_OPEN_LIMIT");
    return text != nullptr ? std::atof(text) : 20.0;
}

std::vector<Board> Boards() {
    std::vector<Board> boards;
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/open_set"))
        files.push_back(entry.path());
    // The directory iterator's order is unspecified, so sorting keeps registration and the table
    // in the same order everywhere.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // One file may hold several puzzles, so `k` keeps their names apart: a file with the stem
        // "a" and two puzzles gives a_0 and a_1.
        int k = 0;
        for (TextPuzzle& parsed : ParsePlainText(text.str()))
            boards.push_back({file.stem().string() + "_" + std::to_string(k++), std::move(parsed.puzzle)});
    }
    return boards;
}

// Runs `run` with a flag that is set once the limit has passed; its time in ms, or -1 when it
// reported it stopped (run returns false).
double Timed(const std::function<bool(const std::atomic<bool>&)>& run) {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    // The watcher sleeps until the limit or until `over` is set. wait_for returns the predicate's
    // value, so `stop` is set only when time ran out with the run still going.
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::duration<double>(Limit()), [&] { return over; }))
            stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // A run that finishes just after the limit without having noticed `stop` still returns true
    // and keeps its time.
    const bool ok = run(stop);
    // Taken before the watcher is woken and joined, so its shutdown is not part of the measured
    // time.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    {
        // Setting `over` under the mutex closes the gap between the watcher's test of it and its
        // wait; otherwise the notification could fall in between and the watcher would sleep out
        // the whole limit.
        std::lock_guard lock(mutex);
        over = true;
    }
    finished.notify_all();
    // The join must come before the return, because the watcher refers to this function's locals.
    watch.join();
    return ok ? ms : -1;
}

// `routes` is a bit mask of the routes the engine may take. A solution found is checked against
// the puzzle inside the timed run, and a wrong one is reported on stderr.
double Route(const Puzzle& puzzle, unsigned routes, int threads) {
    SolveBudgets budgets;
    budgets.routes = routes;
    return Timed([&](const std::atomic<bool>& stop) {
        const SolveResult result = FirstSolutionByAllRoutes(puzzle, threads, budgets, &stop);
        if (!result.outOfBudget && result.count == 1 && !SolutionProblem(puzzle, result.solutions[0]).empty())
            std::fprintf(stderr, "a wrong solution\n");
        return !result.outOfBudget;
    });
}

void BM_Open(benchmark::State& state, const Board& board) {
    Row row;
    row.name = board.name;
    row.cells = board.puzzle.CellCount();
    row.lines = static_cast<int>(board.puzzle.ends.size());
    for (auto _ : state) {
        row.solve = Route(board.puzzle, AllRoutesBits, 2);
        // Before `::` name lookup skips functions, so `Route::` reaches the engine's type although
        // the function above has the same name.
        row.links = Route(board.puzzle, static_cast<unsigned>(Route::ExactLinks), 1);
        row.narrow = Route(board.puzzle, static_cast<unsigned>(Route::NarrowLinks), 1);
        row.clauses = Route(board.puzzle, static_cast<unsigned>(Route::Clauses), 1);
        row.windows = Route(board.puzzle, static_cast<unsigned>(Route::Windows), 1);
        row.sat1 = Timed([&](const std::atomic<bool>& stop) {
            return !SatCountSolutions(board.puzzle, 1, &stop).stopped;
        });
        // Declared outside the lambda because the verdict below needs the result after the timing
        // is over.
        SatResult sat;
        row.sat2 = Timed([&](const std::atomic<bool>& stop) {
            sat = SatCountSolutions(board.puzzle, 2, &stop);
            return !sat.stopped;
        });
        // Counting stops at two, which is enough to tell the cases apart: 0 is unsolvable, 1
        // unique, 2 multiple. A stopped count proves nothing and gives "?".
        row.verdict = sat.stopped      ? "?"
                      : sat.count == 2 ? "multiple"
                      : sat.count == 1 ? "unique"
                                       : "unsolvable";
        row.check = Timed([&](const std::atomic<bool>& stop) {
            SteppedProof proof(board.puzzle);
            // The proof gets no stop flag, so it advances in slices of 16384 work units and the
            // flag is looked at between them.
            while (!proof.Advance(1 << 14))
                if (stop) return false;
            const auto verdict = proof.TakeProof();
            return verdict.has_value();
        });
    }
    state.counters["solve_ms"] = row.solve;
    state.counters["sat1_ms"] = row.sat1;
    rows.push_back(row);
}

// Both forms are 8 characters wide to line up with the %8s headings; 1234.6 prints as 1235.
std::string Ms(double ms) {
    char text[32];
    if (ms < 0)
        std::snprintf(text, sizeof text, "%8s", "-");
    else
        std::snprintf(text, sizeof text, "%8.0f", ms);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<Board> boards = Boards();
    for (const Board& board : boards)
        benchmark::RegisterBenchmark(("BM_Open/" + board.name).c_str(), BM_Open, board)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nopen boards, ms (- : over %.0f s)\n", Limit());
    std::printf("%-10s %5s %5s %8s %8s %8s %8s %8s %8s %8s %8s  %s\n", "board", "cells", "lines", "solve",
                "links", "narrow", "clauses", "windows", "sat1", "sat2", "check", "verdict");
    int solved = 0, second = 0, ten = 0, withinSat = 0;
    double worstOverSat = 0, worstOverBest = 0;
    for (const Row& r : rows) {
        std::printf("%-10s %5d %5d %s %s %s %s %s %s %s %s  %s\n", r.name.c_str(), r.cells, r.lines,
                    Ms(r.solve).c_str(), Ms(r.links).c_str(), Ms(r.narrow).c_str(), Ms(r.clauses).c_str(),
                    Ms(r.windows).c_str(), Ms(r.sat1).c_str(), Ms(r.sat2).c_str(), Ms(r.check).c_str(),
                    r.verdict.c_str());
        // A board that `solve` did not finish is left out of the ratios but still counts in `n`.
        if (r.solve < 0) continue;
        ++solved;
        second += r.solve <= 1000;
        ten += r.solve <= 10000;
        // Times under 10 ms are noise beside thread start-up; ratios count from there.
        const double solve = std::max(r.solve, 10.0);
        // A yardstick over the limit counts as the limit.
        const double sat1 = r.sat1 < 0 ? Limit() * 1e3 : std::max(r.sat1, 10.0);
        // For example, 150 ms against 60 ms gives a ratio of 2.5 and is not counted, as 150 is
        // more than 120.
        withinSat += solve <= 2 * sat1;
        worstOverSat = std::max(worstOverSat, solve / sat1);
        // If no route finished alone, `best` stays at 1e18 and the ratio is next to 0, so the
        // board cannot raise the worst figure.
        double best = 1e18;
        for (double t : {r.links, r.narrow, r.clauses, r.windows})
            if (t >= 0) best = std::min(best, t);
        worstOverBest = std::max(worstOverBest, solve / std::max(best, 10.0));
    }
    const auto n = static_cast<int>(rows.size());
    std::printf("\nsolved %d of %d; within 1 s %d (target >= 95 %%), within 10 s %d (target all)\n", solved,
                n, second, ten);
    std::printf("solve <= 2x CaDiCaL first solution on %d of %d (worst %.1fx, target all)\n", withinSat, n,
                worstOverSat);
    std::printf("solve over its fastest route alone, worst %.1fx (target <= 2x)\n", worstOverBest);
    return 0;
}
