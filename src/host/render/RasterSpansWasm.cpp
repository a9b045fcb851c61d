// The WebAssembly SIMD span paths: four pixels a vector, as the SSE2 ones, but in wasm's own
// operations (a zero-extending widen, any-lane shuffles), so each step is one native instruction.
#include "host/render/RasterSpans.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace host::raster {

namespace {

// A pixel's channels as 16-bit lanes: rgb with an alpha of 255, repeated for both pixels.
inline v128_t Source16(uint32_t rgb) {
    return wasm_u16x8_extend_low_u8x16(wasm_i32x4_splat(static_cast<int32_t>(rgb | 0xFF000000u)));
}

// Two pixels' channels (lanes of `d16`) under the source at the opacities in `a`.
inline v128_t BlendHalf(v128_t d16, v128_t src16, v128_t a) {
    const v128_t inv = wasm_i16x8_sub(wasm_i16x8_splat(256), a);
    return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(src16, a), wasm_i16x8_mul(d16, inv)), 8);
}

// Four pixels under the source at the four 16-bit opacities in lanes 0-3 of `a4`.
inline v128_t BlendFour(v128_t d, v128_t src16, v128_t a4) {
    const v128_t a01 = wasm_i16x8_shuffle(a4, a4, 0, 0, 0, 0, 1, 1, 1, 1);
    const v128_t a23 = wasm_i16x8_shuffle(a4, a4, 2, 2, 2, 2, 3, 3, 3, 3);
    return wasm_u8x16_narrow_i16x8(BlendHalf(wasm_u16x8_extend_low_u8x16(d), src16, a01),
                                   BlendHalf(wasm_u16x8_extend_high_u8x16(d), src16, a23));
}

void FillWasm(uint32_t* dst, int n, uint32_t argb) {
    const v128_t v = wasm_i32x4_splat(static_cast<int32_t>(argb));
    int i = 0;
    for (; i + 4 <= n; i += 4) wasm_v128_store(dst + i, v);
    for (; i < n; ++i) dst[i] = argb;
}

void BlendWasm(uint32_t* dst, int n, uint32_t rgb, uint32_t a256) {
    const v128_t src16 = Source16(rgb);
    const v128_t a = wasm_i16x8_splat(static_cast<int16_t>(a256));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t d = wasm_v128_load(dst + i);
        wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(BlendHalf(wasm_u16x8_extend_low_u8x16(d), src16, a),
                                                         BlendHalf(wasm_u16x8_extend_high_u8x16(d), src16, a)));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256);
}

void BlendCoverageWasm(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256) {
    const v128_t src16 = Source16(rgb);
    // Below full opacity factor * a stays under 256 * 256, so it fits the 16-bit lanes.
    const bool opaque = a256 >= 256;
    const v128_t a = wasm_i16x8_splat(static_cast<int16_t>(a256));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        v128_t f = wasm_u16x8_extend_low_u8x16(wasm_v128_load32_zero(coverage + i));
        f = wasm_i16x8_add(f, wasm_u16x8_shr(f, 7));
        if (!opaque) f = wasm_u16x8_shr(wasm_i16x8_mul(f, a), 8);
        wasm_v128_store(dst + i, BlendFour(wasm_v128_load(dst + i), src16, f));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, (CoverageFactor(coverage[i]) * a256) >> 8);
}

void BlendEachWasm(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb) {
    const v128_t src16 = Source16(rgb);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        wasm_v128_store(dst + i, BlendFour(wasm_v128_load(dst + i), src16, wasm_v128_load64_zero(a256 + i)));
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256[i]);
}

constexpr SpanOps kWasm{FillWasm, BlendWasm, BlendCoverageWasm, BlendEachWasm};

}  // namespace

namespace detail {
const SpanOps* WasmSpans() {
    return &kWasm;
}
}  // namespace detail

}  // namespace host::raster

#else

namespace host::raster::detail {
const SpanOps* WasmSpans() {
    return nullptr;
}
}  // namespace host::raster::detail

#endif
