#pragma once
// One process-wide source of uniform random integers. Unseeded it starts from the system's
// entropy; tests and replays call Seed to get the same draws every run.
#include <cstdint>

namespace host {

struct Random {
    // Restarts the sequence: the same seed gives the same draws afterwards.
    static void Seed(uint64_t seed);
    // Uniform in [lo, hi); lo when the range is empty (hi <= lo). Safe from any thread.
    static int Range(int lo, int hi);
};

}  // namespace host
