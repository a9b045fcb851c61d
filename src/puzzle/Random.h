#pragma once
// A small seeded generator whose draws are the same on every platform and standard library:
// xoshiro256** seeded through SplitMix64, with bounded draws by rejection (no std:: distribution,
// whose output differs between libraries).
#include <cstdint>

namespace Larkspur::Tanglewire {

class PuzzleRandom {
public:
    explicit PuzzleRandom(std::uint64_t seed) {
        for (auto& word : state_) word = SplitMix(seed);
    }
    // The seed of the index-th item of a run, so items do not depend on how threads share them.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t index) {
        std::uint64_t x = seed ^ (index * 0xD1B54A32D192ED03ULL);
        return SplitMix(x);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }
    // Uniform in [0, bound); 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound) {
        if (bound == 0) return 0;
        const std::uint64_t limit = (0x100000000ULL / bound) * bound;
        for (;;) {
            const std::uint64_t draw = Next() >> 32;
            if (draw < limit) return static_cast<std::uint32_t>(draw % bound);
        }
    }
    // Uniform in [lo, hi]; lo when hi < lo.
    int Between(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1)));
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_[4];
};

}  // namespace Larkspur::Tanglewire
