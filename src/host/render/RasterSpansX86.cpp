// The SSE2 and AVX2 span paths. Each function carries its own target, so the rest of the build
// stays baseline x86-64 and the AVX2 code only runs where the processor reports it.
#include "host/render/RasterSpans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Lets the compiler use the named instruction set in one function, whatever the build's flags.
// Intrinsics of that set need it on each function that uses them.
#define TW_TARGET(isa) __attribute__((target(isa)))

namespace host::raster {

namespace {

// Source times opacity for each of a pixel's four channels (alpha's source is 255), repeated
// for the pixels of a vector.
inline void SourceTerms(uint32_t rgb, uint32_t a256, uint16_t out[4]) {
    const uint32_t src = rgb | 0xFF000000u;
    // Channels come out blue, green, red, alpha, the byte order of a pixel in x86 memory. A
    // product is at most 255 * 256 = 65280 and so fits 16 bits; 0xFF8000 at 128 gives 0, 16384,
    // 32640, 32640.
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint16_t>(((src >> (8 * c)) & 0xFF) * a256);
}

TW_TARGET("sse2") inline __m128i BlendHalf128(__m128i d16, __m128i terms, __m128i inv) {
    // The two products add up to at most 255 * 256, so keeping the low 16 bits loses nothing. The
    // shift must be the logical one, because sums above 32767 would count as negative in an
    // arithmetic shift.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, inv), terms), 8);
}

TW_TARGET("sse2") void FillSse2(uint32_t* dst, int n, uint32_t argb) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
    int i = 0;
    // Unaligned stores let a span start at any pixel; the loop below finishes the last n % 4.
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < n; ++i) dst[i] = argb;
}

TW_TARGET("sse2") void BlendSse2(uint32_t* dst, int n, uint32_t rgb, uint32_t a256) {
    uint16_t t[4];
    SourceTerms(rgb, a256, t);
    // The four terms appear twice because each widened half holds two pixels.
    const __m128i terms =
        _mm_setr_epi16(static_cast<short>(t[0]), static_cast<short>(t[1]), static_cast<short>(t[2]),
                       static_cast<short>(t[3]), static_cast<short>(t[0]), static_cast<short>(t[1]),
                       static_cast<short>(t[2]), static_cast<short>(t[3]));
    // At a256 0 this is 256 and the terms are 0, so d * 256 >> 8 returns each pixel unchanged.
    const __m128i inv = _mm_set1_epi16(static_cast<short>(256 - a256));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = BlendHalf128(_mm_unpacklo_epi8(d, zero), terms, inv);
        __m128i hi = BlendHalf128(_mm_unpackhi_epi8(d, zero), terms, inv);
        // Results are at most 255, so the saturating pack changes no value, and low before high
        // restores the pixel order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // The leftover pixels use the same formula as the vector loop, so a pixel's result does not
    // depend on where the span starts.
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256);
}

// Opacity of two pixels, each repeated over its four 16-bit channel lanes.
TW_TARGET("sse2") inline __m128i Opacity2(uint32_t c0, uint32_t c1, uint32_t a256) {
    // The result stays within 0..256, so the cast to short keeps its value.
    auto k = [a256](uint32_t c) { return static_cast<short>((CoverageFactor(c) * a256) >> 8); };
    short a = k(c0), b = k(c1);
    return _mm_setr_epi16(a, a, a, a, b, b, b, b);
}

// Four pixels under the source, pixels 0 and 1 at the opacities in `a01`, 2 and 3 at `a23`.
TW_TARGET("sse2") inline __m128i BlendFour(__m128i d, __m128i src16, __m128i a01, __m128i a23) {
    const __m128i full = _mm_set1_epi16(256), zero = _mm_setzero_si128();
    __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src16, a01),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, a01))),
                       8);
    __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src16, a23),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, a23))),
                       8);
    return _mm_packus_epi16(lo, hi);
}

TW_TARGET("sse2")
void BlendCoverageSse2(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256) {
    const __m128i src16 =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb | 0xFF000000u)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         BlendFour(d, src16, Opacity2(coverage[i], coverage[i + 1], a256),
                                   Opacity2(coverage[i + 2], coverage[i + 3], a256)));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, (CoverageFactor(coverage[i]) * a256) >> 8);
}

TW_TARGET("sse2") void BlendEachSse2(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb) {
    const __m128i src16 =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb | 0xFF000000u)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Each opacity spread over its pixel's four channel lanes.
        __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a256 + i));
        a = _mm_unpacklo_epi16(a, a);
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         BlendFour(d, src16, _mm_unpacklo_epi32(a, a), _mm_unpackhi_epi32(a, a)));
    }
    for (; i < n; ++i) dst[i] = BlendPixel(dst[i], rgb, a256[i]);
}

// Clears the wide registers' upper halves before the SSE2 tail of an AVX2 path: the compiler does
// so on return but not before a tail call, and SSE2 code run while they are dirty slows everything
// after it, the whole frame's scalar float code included.
TW_TARGET("avx2") inline void CleanUpper() {
    _mm256_zeroupper();
}

TW_TARGET("avx2") void FillAvx2(uint32_t* dst, int n, uint32_t argb) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(argb));
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    for (; i < n; ++i) dst[i] = argb;
}

TW_TARGET("avx2") void BlendAvx2(uint32_t* dst, int n, uint32_t rgb, uint32_t a256) {
    uint16_t t[4];
    SourceTerms(rgb, a256, t);
    const uint64_t four = static_cast<uint64_t>(t[0]) | static_cast<uint64_t>(t[1]) << 16 |
                          static_cast<uint64_t>(t[2]) << 32 | static_cast<uint64_t>(t[3]) << 48;
    const __m256i terms = _mm256_set1_epi64x(static_cast<long long>(four));
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(256 - a256));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), terms), 8);
        __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), terms), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    if (i < n) {
        CleanUpper();
        BlendSse2(dst + i, n - i, rgb, a256);
    }
}

// Eight pixels under the source at the opacities in `f`: pixels 0-3 in its low lane and 4-7 in
// its high one, each lane holding its four twice.
TW_TARGET("avx2") inline __m256i BlendEight(__m256i d, __m256i src16, __m256i f) {
    const __m256i full = _mm256_set1_epi16(256), zero = _mm256_setzero_si256();
    // Pixel p of the eight sits in 128-bit lane p / 4; unpacking takes pixels 0,1 | 4,5 low and
    // 2,3 | 6,7 high, so each lane spreads its own four opacities the same way.
    const __m256i spreadLo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                              0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3);
    const __m256i spreadHi = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,  //
                                              4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    __m256i aLo = _mm256_shuffle_epi8(f, spreadLo), aHi = _mm256_shuffle_epi8(f, spreadHi);
    __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(src16, aLo),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLo))),
        8);
    __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(src16, aHi),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHi))),
        8);
    return _mm256_packus_epi16(lo, hi);
}

TW_TARGET("avx2") inline __m256i Source16(uint32_t rgb) {
    return _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(rgb | 0xFF000000u)),
                                _mm256_setzero_si256());
}

// Eight 16-bit opacities laid out for BlendEight.
TW_TARGET("avx2") inline __m256i Lanes(__m128i a16) {
    return _mm256_set_m128i(_mm_unpackhi_epi64(a16, a16), _mm_unpacklo_epi64(a16, a16));
}

TW_TARGET("avx2")
void BlendCoverageAvx2(uint32_t* dst, const uint8_t* coverage, int n, uint32_t rgb, uint32_t a256) {
    const __m256i src16 = Source16(rgb);
    // (factor * a) >> 8 as the high half of factor * (a << 8), which fits 16 bits below 256.
    const bool opaque = a256 >= 256;
    const __m256i aShifted = _mm256_set1_epi16(static_cast<short>(opaque ? 0 : a256 << 8));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Eight coverage bytes as 16-bit factors: c + (c >> 7), times the opacity, >> 8.
        __m128i c8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i));
        __m128i c16 = _mm_unpacklo_epi8(c8, _mm_setzero_si128());
        c16 = _mm_add_epi16(c16, _mm_srli_epi16(c16, 7));
        __m256i f = Lanes(c16);
        if (!opaque) f = _mm256_mulhi_epu16(f, aShifted);
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), BlendEight(d, src16, f));
    }
    if (i < n) {
        CleanUpper();
        BlendCoverageSse2(dst + i, coverage + i, n - i, rgb, a256);
    }
}

TW_TARGET("avx2") void BlendEachAvx2(uint32_t* dst, const uint16_t* a256, int n, uint32_t rgb) {
    const __m256i src16 = Source16(rgb);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i f = Lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a256 + i)));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), BlendEight(d, src16, f));
    }
    if (i < n) {
        CleanUpper();
        BlendEachSse2(dst + i, a256 + i, n - i, rgb);
    }
}

constexpr SpanOps kSse2{FillSse2, BlendSse2, BlendCoverageSse2, BlendEachSse2};
constexpr SpanOps kAvx2{FillAvx2, BlendAvx2, BlendCoverageAvx2, BlendEachAvx2};

}  // namespace

namespace detail {
const SpanOps* Sse2Spans() {
    return &kSse2;
}
// Returns the table whatever the processor is. Callers must ask CpuHasAvx2 first, as Available
// does, because running these loops without AVX2 support stops on an illegal instruction.
const SpanOps* Avx2Spans() {
    return &kAvx2;
}
bool CpuHasAvx2() {
    // Asks about the processor the program is running on, not the one it was built for.
    return __builtin_cpu_supports("avx2");
}
}  // namespace detail

}  // namespace host::raster

#else

namespace host::raster::detail {
// On other architectures null marks the level as unavailable, which leaves the scalar loops as the
// choice.
const SpanOps* Sse2Spans() {
    return nullptr;
}
const SpanOps* Avx2Spans() {
    return nullptr;
}
bool CpuHasAvx2() {
    return false;
}
}  // namespace host::raster::detail

#endif
