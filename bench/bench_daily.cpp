// The daily puzzle's level, made on the game's own thread: the time for one day's board, by
// weekday (Monday's 5 x 5 up to Sunday's 11 x 11), over a year of such days.
//   build/bench/bench/bench_daily --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
