#include "host/services/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace host {
namespace {

std::mt19937_64 EntropySeeded() {
    try {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device()};
        return std::mt19937_64(seeds);
    } catch (...) {
        // No entropy source on this system: the clock still varies from run to run.
        return std::mt19937_64(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
}

struct Generator {
    std::mutex mutex;
    std::mt19937_64 engine = EntropySeeded();
};

Generator& Shared() {
    static Generator generator;
    return generator;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Generator& generator = Shared();
    std::lock_guard lock(generator.mutex);
    generator.engine.seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    Generator& generator = Shared();
    std::lock_guard lock(generator.mutex);
    // hi > lo, so hi - 1 cannot overflow.
    return std::uniform_int_distribution<int>(lo, hi - 1)(generator.engine);
}

}  // namespace host
