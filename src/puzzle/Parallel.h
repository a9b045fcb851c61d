#pragma once
// Jobs 0..count-1 shared out over up to `threads` threads (the caller's among them), each job taken
// by the next thread free; returns once all are done. Jobs must write only their own results.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Larkspur::Tanglewire {

template <typename Job>
void RunOnThreads(int count, int threads, const Job& job) {
    std::atomic<int> next{0};
    const auto worker = [&] {
        for (int k = next++; k < count; k = next++) job(k);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, count); ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace Larkspur::Tanglewire
