/*
 * Blends rows of 32-bit pixels in scalar, SSE2 and AVX2 code that give the same result for the
 * same input, so a kernel can be picked by speed alone. The public functions at the end only
 * dispatch on the kernel, which must be one that supported() accepts. Each vector loop takes full
 * groups of pixels and hands the rest to the next narrower version: a row of 15 goes as 8 AVX2, 4
 * SSE2 and 3 scalar pixels. A change to the arithmetic therefore has to be made in all three, or
 * the end of a row will differ from its start.
 */
#include "platform/sdl/BlendRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KW_BLEND_X86 1
#endif

namespace engine::blendrows {

namespace {

// round(x / 255) for x in 0..65025, without a division.
constexpr std::uint32_t div255(std::uint32_t x) {
    // The 128 makes the result round to nearest: x = 127 gives 255 >> 8 = 0, while x = 128 gives
    // (256 + 1) >> 8 = 1. At the top, 65025 gives (65153 + 254) >> 8 = 255, and 65407 still fits
    // 16 bits, which the vector versions rely on.
    const std::uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// Handles the four bytes alike, whatever their order. With a = 128, a source channel of 200 over
// 100 is 200 * 128 + 100 * 127 = 38300, which rounds to 150. alphaShift must be 0, 8, 16 or 24 so
// that it names a whole byte.
std::uint32_t blendPixel(std::uint32_t d, std::uint32_t s, int alphaShift) {
    // Alpha has to be read before the next statements set that byte to 255, otherwise every pixel
    // would count as opaque.
    const std::uint32_t a = (s >> alphaShift) & 0xffu;
    const std::uint32_t inva = 255 - a;
    s |= 0xffu << alphaShift;  // the alpha channel blends 255 * a: it becomes a + d * (255 - a) / 255
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xffu, dc = (d >> shift) & 0xffu;
        out |= div255(sc * a + dc * inva) << shift;
    }
    return out;
}

void fillScalar(std::uint32_t* dst, std::uint32_t colour, int count, int alphaShift) {
    for (int i = 0; i < count; ++i) dst[i] = blendPixel(dst[i], colour, alphaShift);
}

// A factor byte of 255 leaves its channel unchanged and 0 clears it; 200 times a factor of 128
// gives 25600 / 255, rounded to 100. Alpha is scaled like the colours, so the blend that follows
// sees the reduced alpha.
std::uint32_t modulatePixel(std::uint32_t p, std::uint32_t factors) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(((p >> shift) & 0xffu) * ((factors >> shift) & 0xffu)) << shift;
    return out;
}

// Tinted, each source pixel is first modulated by the factors.
template <bool kTinted>
void blendScalar(std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift, std::uint32_t factors) {
    for (int i = 0; i < count; ++i)
        dst[i] = blendPixel(dst[i], kTinted ? modulatePixel(src[i], factors) : src[i], alphaShift);
}

#ifdef KW_BLEND_X86

// The vector kernels work on 16-bit lanes, one per channel: s*a + d*(255-a) stays within 65025.
// A template over the register width would need wrappers for every intrinsic; the two widths are
// kept side by side instead, the same steps in the same order.

__m128i div255x8(__m128i x) {
    // Lanes hold unsigned values up to 65407, so the shifts must be logical: an arithmetic shift
    // would take anything above 32767 for a negative number.
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Per channel s*a + d*inva, rounded back to bytes, for the 16-bit lanes of two pixels.
__m128i mix8(__m128i s, __m128i d, __m128i a, __m128i inva) {
    // Keeping only the low 16 bits of each product loses nothing, as 255 * 255 is 65025. The sum
    // fits too, but only because a + inva is 255 in every lane.
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inva)));
}

// Four pixels' channels times the factors' (16-bit lanes of one pixel, twice), rounded.
__m128i modulate4(__m128i p, __m128i by) {
    // Interleaving with zero widens each byte to a 16-bit lane, two pixels per half. The pack
    // reverses it, and its saturation never acts because the rounded results are at most 255.
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), by)),
                            div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), by)));
}

template <bool kTinted>
void blendSse2(std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift, std::uint32_t factors) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
    // The factors' four channels, widened and present twice, line up with both the low and the
    // high pair of pixels.
    const __m128i by = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xffu << alphaShift));
    const __m128i shift = _mm_cvtsi32_si128(alphaShift);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Unaligned loads and stores let a row begin at any pixel, not just on a 16-byte boundary.
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (kTinted) s = modulate4(s, by);
        // Alpha is taken after the tint, so an opaque source pixel with an alpha factor below 255
        // is blended and not copied by the shortcut below.
        const __m128i a32 = _mm_and_si128(_mm_srl_epi32(s, shift), _mm_set1_epi32(0xff));
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a32, _mm_set1_epi32(0xff)));
        // With all four alphas at 255 the formula gives back the source itself, so the destination
        // need not be read. One differing pixel sends the whole group through the full blend.
        if (opaque == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // With all four alphas at 0 the formula gives back the destination, alpha byte included,
        // so leaving it untouched is the exact result.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sa = _mm_or_si128(s, alphaMask);
        // Spreads each pixel's alpha over its four channel lanes: 0x00000080 becomes 0x00800080,
        // and the unpack below doubles that, so aLo holds the alphas of pixels 0, 0, 1, 1 and aHi
        // those of 2, 2, 3, 3.
        const __m128i aa = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i aLo = _mm_unpacklo_epi32(aa, aa), aHi = _mm_unpackhi_epi32(aa, aa);
        const __m128i lo = mix8(_mm_unpacklo_epi8(sa, zero), _mm_unpacklo_epi8(d, zero), aLo, _mm_sub_epi16(ff, aLo));
        const __m128i hi = mix8(_mm_unpackhi_epi8(sa, zero), _mm_unpackhi_epi8(d, zero), aHi, _mm_sub_epi16(ff, aHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // Finishes the last 0 to 3 pixels. A count of zero or less skips the loop above and does
    // nothing here either.
    blendScalar<kTinted>(dst + i, src + i, count - i, alphaShift, factors);
}

// With a single colour, s*a is worked out once before the loop and only the destination's share is
// computed per group. There is no shortcut for alpha 0 or 255, as the formula already gives the
// right pixels for both.
void fillSse2(std::uint32_t* dst, std::uint32_t colour, int count, int alphaShift) {
    const std::uint32_t a = (colour >> alphaShift) & 0xffu;
    const __m128i zero = _mm_setzero_si128();
    // The shift binds before the OR, so this sets the alpha byte to 255, as blendPixel does. The
    // real alpha was read into a just above.
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour | 0xffu << alphaShift)), zero);
    const __m128i term = _mm_mullo_epi16(c, _mm_set1_epi16(static_cast<short>(a)));  // s*a, the same every pixel
    const __m128i inva = _mm_set1_epi16(static_cast<short>(255 - a));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = div255x8(_mm_add_epi16(term, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inva)));
        const __m128i hi = div255x8(_mm_add_epi16(term, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inva)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    fillScalar(dst + i, colour, count - i, alphaShift);
}

// The target attribute allows AVX2 instructions in this function alone, so the rest of the file
// still runs on CPUs without them. Every helper that uses 256-bit intrinsics needs it.
__attribute__((target("avx2"))) __m256i div255x16(__m256i x) {
    const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) __m256i mix16(__m256i s, __m256i d, __m256i a, __m256i inva) {
    return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inva)));
}

// Unpacks and packs work within each 128-bit half, so pixels come back in their own order.
__attribute__((target("avx2"))) __m256i modulate8(__m256i p, __m256i by) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), by)),
                               div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), by)));
}

template <bool kTinted>
__attribute__((target("avx2"))) void blendAvx2(std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift,
                                               std::uint32_t factors) {
    const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
    const __m256i by = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(factors)), zero);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xffu << alphaShift));
    const __m128i shift = _mm_cvtsi32_si128(alphaShift);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if constexpr (kTinted) s = modulate8(s, by);
        const __m256i a32 = _mm256_and_si256(_mm256_srl_epi32(s, shift), _mm256_set1_epi32(0xff));
        // The mask has one bit for each of 32 bytes, so all bits set reads as -1 in a signed int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a32, _mm256_set1_epi32(0xff))) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a32, zero)) == -1) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i sa = _mm256_or_si256(s, alphaMask);
        const __m256i aa = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
        // The unpacks stay within 128-bit halves: aLo covers pixels 0, 1, 4, 5 and aHi 2, 3, 6, 7.
        // The channels of sa and d are split the same way, so each meets its own alpha and the
        // pack restores the order 0 to 7.
        const __m256i aLo = _mm256_unpacklo_epi32(aa, aa), aHi = _mm256_unpackhi_epi32(aa, aa);
        const __m256i lo =
            mix16(_mm256_unpacklo_epi8(sa, zero), _mm256_unpacklo_epi8(d, zero), aLo, _mm256_sub_epi16(ff, aLo));
        const __m256i hi =
            mix16(_mm256_unpackhi_epi8(sa, zero), _mm256_unpackhi_epi8(d, zero), aHi, _mm256_sub_epi16(ff, aHi));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    // At most 7 pixels remain; the SSE2 version takes four of them if it can and passes the rest
    // to the scalar loop.
    blendSse2<kTinted>(dst + i, src + i, count - i, alphaShift, factors);
}

__attribute__((target("avx2"))) void fillAvx2(std::uint32_t* dst, std::uint32_t colour, int count, int alphaShift) {
    const std::uint32_t a = (colour >> alphaShift) & 0xffu;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour | 0xffu << alphaShift)), zero);
    const __m256i term = _mm256_mullo_epi16(c, _mm256_set1_epi16(static_cast<short>(a)));
    const __m256i inva = _mm256_set1_epi16(static_cast<short>(255 - a));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i lo = div255x16(_mm256_add_epi16(term, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inva)));
        const __m256i hi = div255x16(_mm256_add_epi16(term, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inva)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    fillSse2(dst + i, colour, count - i, alphaShift);
}

#endif

}  // namespace

bool supported(Kernel kernel) {
#ifdef KW_BLEND_X86
    // Only AVX2 is asked of the CPU at run time; the other kernels are accepted wherever the x86
    // code is built.
    if (kernel == Kernel::Avx2) return __builtin_cpu_supports("avx2");
    return true;
#else
    return kernel == Kernel::Scalar;
#endif
}

Kernel best() {
    // Decided on the first call and kept, since the CPU's abilities do not change while the
    // program runs.
    static const Kernel chosen = supported(Kernel::Avx2)   ? Kernel::Avx2
                                 : supported(Kernel::Sse2) ? Kernel::Sse2
                                                           : Kernel::Scalar;
    return chosen;
}

void blend(Kernel kernel, std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift) {
#ifdef KW_BLEND_X86
    // The untinted kernels never read the factors; all ones is also the value that would change
    // nothing.
    if (kernel == Kernel::Avx2) return blendAvx2<false>(dst, src, count, alphaShift, ~0u);
    if (kernel == Kernel::Sse2) return blendSse2<false>(dst, src, count, alphaShift, ~0u);
#endif
    blendScalar<false>(dst, src, count, alphaShift, ~0u);
}

// The factors use the same byte layout as the pixels, so the alpha factor sits at alphaShift.
// Where the x86 code is not built, every kernel value ends in the scalar loop.
void blendTinted(Kernel kernel, std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift,
                 std::uint32_t factors) {
#ifdef KW_BLEND_X86
    if (kernel == Kernel::Avx2) return blendAvx2<true>(dst, src, count, alphaShift, factors);
    if (kernel == Kernel::Sse2) return blendSse2<true>(dst, src, count, alphaShift, factors);
#endif
    blendScalar<true>(dst, src, count, alphaShift, factors);
}

void fill(Kernel kernel, std::uint32_t* dst, std::uint32_t colour, int count, int alphaShift) {
#ifdef KW_BLEND_X86
    if (kernel == Kernel::Avx2) return fillAvx2(dst, colour, count, alphaShift);
    if (kernel == Kernel::Sse2) return fillSse2(dst, colour, count, alphaShift);
#endif
    fillScalar(dst, colour, count, alphaShift);
}

}  // namespace engine::blendrows
