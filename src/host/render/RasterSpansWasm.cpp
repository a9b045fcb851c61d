// The WebAssembly SIMD span paths, four pixels a vector. One opacity for the run blends in 16-bit
// channel lanes, as the SSE2 path does; an opacity per pixel blends in each pixel's own 32-bit lane,
// as BlendPixel does, which needs no spreading of opacities over lanes (wasm has no cheap one).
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
        wasm_v128_store(dst + i,
                        wasm_u8x16_narrow_i16x8(BlendHalf(wasm_u16x8_extend_low_u8x16(d), src16, a),
                                                BlendHalf(wasm_u16x8_extend_high_u8x16(d), src16, a)));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256);
}

// Four pixels under the source at the four 32-bit opacities in `a`: BlendPixel's two channels
// at a time, in each pixel's own 32-bit lane, so no opacity is spread over lanes.
inline v128_t BlendFourEach(v128_t d, v128_t srcRb, v128_t srcAg, v128_t a) {
    const v128_t mask = wasm_i32x4_splat(0x00FF00FF);
    const v128_t inv = wasm_i32x4_sub(wasm_i32x4_splat(256), a);
    const v128_t rb = wasm_v128_and(
        wasm_u32x4_shr(wasm_i32x4_add(wasm_i32x4_mul(srcRb, a), wasm_i32x4_mul(wasm_v128_and(d, mask), inv)),
                       8),
        mask);
    const v128_t ag =
        wasm_v128_andnot(wasm_i32x4_add(wasm_i32x4_mul(srcAg, a),
                                        wasm_i32x4_mul(wasm_v128_and(wasm_u32x4_shr(d, 8), mask), inv)),
                         mask);
    return wasm_v128_or(rb, ag);
}

void BlendCoverageWasm(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256) {
    const uint32_t src = rgb | 0xFF000000u;
    const v128_t srcRb = wasm_i32x4_splat(static_cast<int32_t>(src & 0x00FF00FFu));
    const v128_t srcAg = wasm_i32x4_splat(static_cast<int32_t>((src >> 8) & 0x00FF00FFu));
    const v128_t a = wasm_i32x4_splat(static_cast<int32_t>(a256));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        v128_t f =
            wasm_u32x4_extend_low_u16x8(wasm_u16x8_extend_low_u8x16(wasm_v128_load32_zero(coverage + i)));
        f = wasm_u32x4_shr(wasm_i32x4_mul(wasm_i32x4_add(f, wasm_u32x4_shr(f, 7)), a), 8);
        wasm_v128_store(dst + i, BlendFourEach(wasm_v128_load(dst + i), srcRb, srcAg, f));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, (CoverageFactor(coverage[i]) * a256) >> 8);
}

void BlendEachWasm(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb) {
    const uint32_t src = rgb | 0xFF000000u;
    const v128_t srcRb = wasm_i32x4_splat(static_cast<int32_t>(src & 0x00FF00FFu));
    const v128_t srcAg = wasm_i32x4_splat(static_cast<int32_t>((src >> 8) & 0x00FF00FFu));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t a = wasm_u32x4_extend_low_u16x8(wasm_v128_load64_zero(a256 + i));
        wasm_v128_store(dst + i, BlendFourEach(wasm_v128_load(dst + i), srcRb, srcAg, a));
    }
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
