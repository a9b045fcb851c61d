#pragma once
// The inner loops of the software rasteriser: runs of 32-bit pixels (0xAARRGGBB) filled or
// blended source-over with one colour. Every instruction-set path gives bit-identical pixels;
// the widest the build and processor have is used: SSE2 or AVX2 on x86, SIMD in the page.
#include <cstdint>

namespace host::raster {

enum class SimdLevel { Scalar, Sse2, Avx2, Wasm128 };

struct SpanOps {
    // `n` pixels set to `argb`.
    void (*fill)(uint32_t* dst, int n, uint32_t argb);
    // `n` pixels under `rgb` (0x00RRGGBB) at opacity `a256` (0..256).
    void (*blend)(uint32_t* dst, int n, uint32_t rgb, uint32_t a256);
    // As blend, with each pixel's opacity scaled by its coverage byte (255 = fully covered).
    void (*blendCoverage)(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256);
    // `n` pixels under `rgb`, each at its own opacity (0..256): a run of edge pixels.
    void (*blendEach)(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb);
};

// The paths this build and processor can run, widest last.
SimdLevel BestSimdLevel();
// Falls back to the best available when `level` is not.
const SpanOps& Spans(SimdLevel level);

// One pixel under `rgb` at opacity `a256`: every channel, alpha included (whose source is 255),
// becomes (source * a + destination * (256 - a)) >> 8, exactly as the vector paths compute it.
inline uint32_t BlendPixel(uint32_t dst, uint32_t rgb, uint32_t a256) {
    // Two channels at a time, each in 16 bits: 255 * 256 at most, so neither spills over.
    const uint32_t inv = 256 - a256;
    const uint32_t src = rgb | 0xFF000000u;
    const uint32_t rb = (((src & 0x00FF00FFu) * a256 + (dst & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((src >> 8) & 0x00FF00FFu) * a256 + ((dst >> 8) & 0x00FF00FFu) * inv) & 0xFF00FF00u;
    return rb | ag;
}

// A coverage byte (0..255) to a factor of 0..256 that keeps 255 fully opaque.
inline uint32_t CoverageFactor(uint32_t coverage) {
    return coverage + (coverage >> 7);
}

namespace detail {
// Defined by the x86 translation unit; null elsewhere.
const SpanOps* Sse2Spans();
const SpanOps* Avx2Spans();
bool CpuHasAvx2();
// Defined by the WebAssembly SIMD translation unit; null elsewhere.
const SpanOps* WasmSpans();
}  // namespace detail

}  // namespace host::raster
