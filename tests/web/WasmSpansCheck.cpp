// Built with emscripten and run under node by wasm_spans.py: the WebAssembly SIMD spans give the
// scalar path's pixels for every length, starting alignment, opacity and coverage.
#include <cstdio>
#include <random>
#include <vector>

#include "host/render/RasterSpans.h"

using host::raster::SimdLevel;
using host::raster::SpanOps;

// Runs both span sets on copies of the same random pixels and compares the results. The exit code
// is 0 only when no difference was found.
int main() {
    if (host::raster::BestSimdLevel() != SimdLevel::Wasm128) {
        std::printf("FAIL: the wasm build does not choose its SIMD spans\n");
        return 1;
    }
    const SpanOps& scalar = host::raster::Spans(SimdLevel::Scalar);
    const SpanOps& wasm = host::raster::Spans(SimdLevel::Wasm128);
    // The fixed seed repeats the same trials on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 rng(5);
    std::uniform_int_distribution<uint32_t> any;
    int failures = 0;
    for (int trial = 0; trial < 4000 && failures < 5; ++trial) {
        // Lengths run from 0 to 39 and starts from 0 to 7, so a span ends by index 46 at the
        // latest. The rest of the 64 entries must stay untouched.
        const int n = static_cast<int>(any(rng) % 40), start = static_cast<int>(any(rng) % 8);
        std::vector<uint32_t> base(64);
        std::vector<uint8_t> coverage(64);
        std::vector<uint16_t> each(64);
        for (uint32_t& p : base) p = any(rng);
        // Clear and full coverage and opacity are the ends the 16-bit lanes must not spill at.
        const bool ends = trial % 4 == 0;
        // Coverage at its ends is 0 or 255, while per-pixel opacity is 0 or 256, as 256 means
        // fully opaque there.
        for (uint8_t& c : coverage) c = static_cast<uint8_t>(ends ? (any(rng) & 1) * 255 : any(rng));
        for (uint16_t& e : each) e = static_cast<uint16_t>(ends ? (any(rng) & 1) * 256 : any(rng) % 257);
        const uint32_t rgb = any(rng) & 0xFFFFFF, a = trial % 5 == 0 ? 256 : any(rng) % 257;
        for (int op = 0; op < 4; ++op) {
            std::vector<uint32_t> want = base, got = base;
            auto run = [&](const SpanOps& ops, uint32_t* px) {
                switch (op) {
                    case 0:
                        ops.fill(px + start, n, rgb | 0xFF000000u);
                        break;
                    case 1:
                        ops.blend(px + start, n, rgb, a);
                        break;
                    case 2:
                        ops.blendCoverage(px + start, coverage.data() + start, n, rgb, a);
                        break;
                    default:
                        ops.blendEach(px + start, each.data() + start, n, rgb);
                }
            };
            run(scalar, want.data());
            run(wasm, got.data());
            // Compares the whole buffer, so a write before or after the span fails as well as a
            // wrong pixel inside it.
            if (got != want) {
                std::printf("FAIL: op %d trial %d (n %d, start %d, a %u)\n", op, trial, n, start, a);
                ++failures;
            }
        }
    }
    if (failures == 0) std::printf("ok\n");
    return failures == 0 ? 0 : 1;
}
