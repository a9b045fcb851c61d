/*
 * Holds the plain one-pixel-at-a-time span loops and chooses which table of loops the rasteriser
 * runs. Available answers null for a level that cannot be used, and both public functions build on
 * that: one to find the widest level, the other to fall back to it.
 */
#include "host/render/RasterSpans.h"

namespace host::raster {

namespace {

void FillScalar(uint32_t* dst, int n, uint32_t argb) {
    for (int i = 0; i < n; ++i) dst[i] = argb;
}

void BlendScalar(uint32_t* dst, int n, uint32_t rgb, uint32_t a256) {
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256);
}

void BlendCoverageScalar(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256) {
    // Coverage 255 becomes factor 256 and leaves a256 unchanged; coverage 128 becomes 129, so an
    // opacity of 128 drops to 64.
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, (CoverageFactor(coverage[i]) * a256) >> 8);
}

void BlendEachScalar(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb) {
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256[i]);
}

constexpr SpanOps kScalar{FillScalar, BlendScalar, BlendCoverageScalar, BlendEachScalar};

const SpanOps* Available(SimdLevel level) {
    switch (level) {
        case SimdLevel::Avx2:
            // The processor is asked as well, since a build may contain loops it cannot run.
            return detail::CpuHasAvx2() ? detail::Avx2Spans() : nullptr;
        case SimdLevel::Sse2:
            return detail::Sse2Spans();
        case SimdLevel::Wasm128:
            return detail::WasmSpans();
        case SimdLevel::Scalar:
            return &kScalar;
    }
    return nullptr;
}

}  // namespace

SimdLevel BestSimdLevel() {
    static const SimdLevel best = Available(SimdLevel::Avx2)      ? SimdLevel::Avx2
                                  : Available(SimdLevel::Sse2)    ? SimdLevel::Sse2
                                  : Available(SimdLevel::Wasm128) ? SimdLevel::Wasm128
                                                                  : SimdLevel::Scalar;
    return best;
}

const SpanOps& Spans(SimdLevel level) {
    const SpanOps* ops = Available(level);
    // The second lookup cannot be null, because the best level ends at Scalar.
    return ops != nullptr ? *ops : *Available(BestSimdLevel());
}

}  // namespace host::raster
