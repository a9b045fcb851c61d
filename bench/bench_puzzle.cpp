// The level engine against its targets: proving 14 x 14 levels unique (the exact prover and the
// CaDiCaL yardstick on the same levels, interleaved), generation rates, and the speed-up of
// generation across threads, and our clause solver on dense unproven boards of 30 x 30 and 40 x 40.
// Each figure is printed beside its target at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/platform/Resources.h"
#include "levels/LevelData.h"
#include "puzzle/Generator.h"
#include "puzzle/LinkClauses.h"
#include "puzzle/Prover.h"
#include "puzzle/sat/SatBaseline.h"

using namespace Larkspur::Tanglewire;

namespace {

// The benchmarks measure proving, generating and clause solving and leave their headline figures
// in this one shared object, which main prints beside the targets once they have all finished.
// Board and GenerationRate serve the generation runs, Corpus supplies the levels for the
// comparison of the prover with SAT, and DenseBoards feeds SolveDenseByClauses. Percentile reduces
// the samples to medians and tail figures throughout. A benchmark that was filtered out leaves its
// scalar figures at 0 or adds no entry to the vectors.
struct Summary {
    double proveMedianMs = 0;
    double proveP95Ms = 0;
    double satMedianMs = 0;
    double medianRatio = 0;
    double rate7 = 0;
    double rate14 = 0;
    // Pairs of thread count and levels per second, in the order run; main takes the first pair as
    // the base of the speed-up.
    std::vector<std::pair<int, double>> scaling;
    // One board size. `solved` is the count of the last iteration, while the times are taken over
    // the per-board medians.
    struct Dense {
        int size = 0;
        size_t boards = 0;
        size_t solved = 0;
        double medianMs = 0;
        double p90Ms = 0;
        double maxMs = 0;
    };
    std::vector<Dense> dense;
} summary;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

GeneratorOptions Board(int size, int minLines, int maxLines, int count, int threads) {
    GeneratorOptions options;
    options.rows = options.cols = size;
    options.minLines = minLines;
    options.maxLines = maxLines;
    options.count = count;
    options.threads = threads;
    // A fixed seed keeps the generator's input the same from run to run; DenseBoards replaces it
    // with its own seeds.
    options.seed = 2024;
    return options;
}

// The shipped 14 x 14 levels (at most 16 lines, on shaped boards), then as many generated open
// 14 x 14 levels with 18 to 26 lines.
const std::vector<Puzzle>& Corpus() {
    // Built on the first call and shared afterwards. BM_Prove14x14VersusSat makes that call before
    // its loop, so loading and generating are not timed.
    static const std::vector<Puzzle> levels = [] {
        std::vector<Puzzle> puzzles;
        for (const char* pack : {"big_country", "round_about"}) {
            for (int k = 1; k <= 80; ++k) {
                char name[64];
                std::snprintf(name, sizeof name, "%s/levels/%s/%03d.txt", TW_ASSETS_DIR, pack, k);
                LevelData level(host::TextAsset::FromFile(name), pack, k - 1);
                // Absent files, unusable levels and boards that do not have 14 rows are passed
                // over, so a pack may add fewer than 80 puzzles.
                if (!std::filesystem::exists(name) || !level.IsUsable() || level.GridRows() != 14) continue;
                puzzles.push_back(Puzzle::FromLevel(level));
            }
        }
        // Noted before the generated levels join the same vector. With 72 shipped levels 72 are
        // asked for, with 30 the minimum of 50.
        const size_t shipped = puzzles.size();
        for (GeneratedLevel& level :
             GenerateLevels(Board(14, 18, 26, static_cast<int>(std::max<size_t>(shipped, 50)), 4)))
            puzzles.push_back(std::move(level.puzzle));
        return puzzles;
    }();
    return levels;
}

void BM_Prove14x14VersusSat(benchmark::State& state) {
    const auto& corpus = Corpus();
    std::vector<double> prove;
    std::vector<double> sat;
    for (auto _ : state) {
        for (const Puzzle& puzzle : corpus) {
            // The two solvers are timed back to back on each level, so a change in machine load
            // tends to hit both sides of a ratio.
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Prove(puzzle));
            prove.push_back(Seconds(start) * 1e3);
            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SatCountSolutions(puzzle));
            sat.push_back(Seconds(start) * 1e3);
        }
    }
    summary.proveMedianMs = Percentile(prove, 0.5);
    summary.proveP95Ms = Percentile(prove, 0.95);
    summary.satMedianMs = Percentile(sat, 0.5);
    std::vector<double> ratios;
    // Entry k of both vectors is the same level in the same iteration, which holds because
    // Percentile sorted only copies. A level taking 2 ms to prove and 30 ms by SAT gives 15. The
    // floor of 1e-6 ms avoids a division by zero.
    for (size_t k = 0; k < prove.size(); ++k) ratios.push_back(sat[k] / std::max(prove[k], 1e-6));
    summary.medianRatio = Percentile(ratios, 0.5);
    state.counters["levels"] = static_cast<double>(corpus.size());
    state.counters["prove_median_ms"] = summary.proveMedianMs;
    state.counters["prove_p95_ms"] = summary.proveP95Ms;
    state.counters["sat_median_ms"] = summary.satMedianMs;
    state.counters["sat_over_prove_median"] = summary.medianRatio;
}
BENCHMARK(BM_Prove14x14VersusSat)->Iterations(3)->Unit(benchmark::kMillisecond);

double GenerationRate(const GeneratorOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    const auto levels = GenerateLevels(options);
    // Counts the levels actually returned, not the number asked for.
    return static_cast<double>(levels.size()) / Seconds(start);
}

void BM_Generate7x7(benchmark::State& state) {
    std::vector<double> rates;
    for (auto _ : state) rates.push_back(GenerationRate(Board(7, 0, 0, 2000, 1)));
    // With three iterations this is the middle rate, so one disturbed run does not decide the
    // figure.
    summary.rate7 = Percentile(rates, 0.5);
    state.counters["levels_per_s"] = summary.rate7;
}
BENCHMARK(BM_Generate7x7)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Generate14x14(benchmark::State& state) {
    std::vector<double> rates;
    for (auto _ : state) rates.push_back(GenerationRate(Board(14, 18, 26, 60, 1)));
    summary.rate14 = Percentile(rates, 0.5);
    state.counters["levels_per_s"] = summary.rate14;
}
BENCHMARK(BM_Generate14x14)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GenerateScaling(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    double rate = 0;
    for (auto _ : state) rate = GenerationRate(Board(10, 10, 14, 400, threads));
    // Appended in the order of the Arg calls, so the single-thread run comes first in a full run
    // and serves as main's base.
    summary.scaling.emplace_back(threads, rate);
    state.counters["levels_per_s"] = rate;
}
BENCHMARK(BM_GenerateScaling)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// Unproven covers as `generate --size NxN --lines MIN-MAX --no-proof --seed S --count C` makes them.
std::vector<Puzzle> DenseBoards(int size, int minLines, int maxLines,
                                const std::vector<std::pair<int, int>>& runs) {
    std::vector<Puzzle> boards;
    for (const auto& [seed, count] : runs) {
        GeneratorOptions options = Board(size, minLines, maxLines, count, 4);
        options.seed = static_cast<std::uint64_t>(seed);
        options.prove = false;
        for (GeneratedLevel& level : GenerateLevels(options)) boards.push_back(std::move(level.puzzle));
    }
    return boards;
}

// Each board's time is its median over the iterations; the figures are over the boards.
void SolveDenseByClauses(benchmark::State& state, int size, const std::vector<Puzzle>& boards) {
    std::vector<std::vector<double>> times(boards.size());
    size_t solved = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the result is a number of boards and not a sum over the
        // iterations.
        solved = 0;
        for (size_t k = 0; k < boards.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = FirstSolutionByClauses(boards[k]);
            times[k].push_back(Seconds(start) * 1e3);
            // These boards may have more than one solution, so the answer is checked against the
            // puzzle's rules instead of being compared with a stored one.
            if (result.count == 1 && SolutionProblem(boards[k], result.solutions[0]).empty()) ++solved;
        }
    }
    std::vector<double> medians;
    for (const auto& t : times) medians.push_back(Percentile(t, 0.5));
    // With 35 boards the 90th percentile is index 31, the 32nd fastest. At least one board is
    // needed here, for Percentile as well as for max_element.
    summary.dense.push_back({size, boards.size(), solved, Percentile(medians, 0.5), Percentile(medians, 0.9),
                             *std::max_element(medians.begin(), medians.end())});
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["solved"] = static_cast<double>(solved);
    state.counters["median_ms"] = summary.dense.back().medianMs;
    state.counters["max_ms"] = summary.dense.back().maxMs;
}

void BM_SolveDense30x30ByClauses(benchmark::State& state) {
    // The boards are made while the arguments are evaluated, before the timed loop starts. The two
    // seeds ask for 10 boards together.
    SolveDenseByClauses(state, 30, DenseBoards(30, 115, 130, {{7, 5}, {8, 5}}));
}
BENCHMARK(BM_SolveDense30x30ByClauses)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SolveDense40x40ByClauses(benchmark::State& state) {
    SolveDenseByClauses(state, 40, DenseBoards(40, 200, 230, {{7, 5}, {8, 10}, {9, 10}, {10, 10}}));
}
BENCHMARK(BM_SolveDense40x40ByClauses)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nlevel engine                         measured      target\n");
    std::printf("14x14 prove, median                  %8.2f ms   <= 5 ms   (%zu levels)\n",
                summary.proveMedianMs, Corpus().size());
    std::printf("14x14 prove, p95                     %8.2f ms   <= 50 ms\n", summary.proveP95Ms);
    std::printf("14x14 CaDiCaL baseline, median       %8.2f ms\n", summary.satMedianMs);
    std::printf("baseline / prove, median per level   %8.1f x    >= 10 x\n", summary.medianRatio);
    std::printf("generate 7x7, one thread             %8.0f /s   >= 2000 /s\n", summary.rate7);
    std::printf("generate 14x14, one thread           %8.1f /s   >= 50 /s\n", summary.rate14);
    // With rates of 400 on one thread and 1400 on four, the second line shows a speed-up of 3.50.
    // The 1 only stands in when no scaling run took place.
    const double base = summary.scaling.empty() ? 1 : summary.scaling.front().second;
    for (const auto& [threads, rate] : summary.scaling)
        std::printf("generate 10x10, %d thread(s)          %8.0f /s   speed-up %.2f (near %d)\n", threads,
                    rate, rate / base, threads);
    for (const auto& d : summary.dense)
        std::printf(
            "dense %dx%d by clauses, per board      median %.0f ms, p90 %.0f ms, max %.0f ms; %zu of %zu "
            "solved\n",
            d.size, d.size, d.medianMs, d.p90Ms, d.maxMs, d.solved, d.boards);
    return 0;
}
