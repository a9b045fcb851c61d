// The daily puzzle's level, made on the game's own thread: the time for one day's board, by
// weekday (Monday's 5 x 5 up to Sunday's 11 x 11), over a year of such days; and the slices the
// game cuts that work into, one a frame, over the golden test's fourteen days.
//   build/bench/bench/bench_daily --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "progress/DailyLevel.h"

namespace {

using namespace Larkspur::Tanglewire;

void BM_DailyLevel(benchmark::State& state) {
    // Monday 2026-01-05, then the same weekday week after week.
    const std::int64_t first = DayNumber({2026, 1, 5}) + state.range(0);
    std::int64_t week = 0;
    for (auto _ : state) {
        auto text = DailyLevelText(DateOfDay(first + 7 * (week++ % 52)));
        if (!text) state.SkipWithError("no level");
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(5 + state.range(0)) + "x" + std::to_string(5 + state.range(0)));
}
BENCHMARK(BM_DailyLevel)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(52);

// DailyGoldenTest's days: each weekday twice.
constexpr CivilDate kGoldenDays[] = {{2024, 2, 29},  {2024, 12, 25}, {2025, 1, 1},  {2025, 3, 30},
                                     {2025, 6, 16},  {2025, 7, 4},   {2025, 9, 13}, {2025, 11, 18},
                                     {2026, 1, 1},   {2026, 2, 28},  {2026, 5, 10}, {2026, 8, 17},
                                     {2026, 10, 20}, {2027, 3, 12}};

// The longest and the median single slice of work (milliseconds) over the fourteen days, with
// `work` units a slice; the largest work (the whole board at once) is how a frame fared before
// the board was sliced. The slices are the same in every round, so each is timed by its fastest
// round, which keeps other processes' noise out of the longest.
void BM_DailySlices(benchmark::State& state) {
    const auto work = static_cast<std::uint64_t>(state.range(0));
    std::vector<double> fastest;
    int mostSlices = 0;
    for (auto _ : state) {
        size_t slice = 0;
        for (const CivilDate& date : kGoldenDays) {
            SteppedDailyLevel level(date);
            int count = 0;
            for (bool done = false; !done; ++count, ++slice) {
                const auto started = std::chrono::steady_clock::now();
                done = level.Advance(work);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                        .count();
                if (slice < fastest.size())
                    fastest[slice] = std::min(fastest[slice], ms);
                else
                    fastest.push_back(ms);
            }
            mostSlices = std::max(mostSlices, count);
            if (!level.TakeText()) state.SkipWithError("no level");
        }
    }
    std::sort(fastest.begin(), fastest.end());
    state.counters["max_ms"] = fastest.back();
    state.counters["median_ms"] = fastest[fastest.size() / 2];
    state.counters["slices"] = static_cast<double>(fastest.size());
    state.counters["most_frames"] = mostSlices;
}
BENCHMARK(BM_DailySlices)
    ->Arg(kDailyWorkPerFrame)
    ->Arg(~std::uint64_t{0} >> 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
