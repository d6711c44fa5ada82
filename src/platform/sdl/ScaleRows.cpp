/*
 * Works out where destination pixels fall between source pixels and blends neighbouring pixels by
 * those distances. taps fills a table that sample then applies to a line, while mix blends two
 * whole rows with one weight. Both blenders choose between scalar code and SSE2, which use the
 * same rounding and so give identical pixels; the vector loops leave their last few pixels to the
 * scalar ones.
 */
#include "platform/sdl/ScaleRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define KW_SCALE_X86 1
#endif

namespace engine::scalerows {

namespace {

constexpr std::int64_t kOne = 1 << 16;  // 16.16 fixed point, as SDL's stretch steps

// Each channel is (a * (256 - w) + b * w + 128) >> 8: 100 and 200 at weight 64 give 32128 >> 8 =
// 125. The sum is at most 65408, so a channel never spills into the next, and equal inputs come
// out unchanged.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, int weight) {
    const auto w = static_cast<std::uint32_t>(weight), keep = 256 - w;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t ac = (a >> shift) & 0xffu, bc = (b >> shift) & 0xffu;
        out |= ((ac * keep + bc * w + 128) >> 8) << shift;
    }
    return out;
}

void mixScalar(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count, int weight) {
    for (int i = 0; i < count; ++i) out[i] = mixPixel(a[i], b[i], weight);
}

void sampleScalar(std::uint32_t* out, const std::uint32_t* line, const Tap* taps, int count) {
    for (int i = 0; i < count; ++i) {
        const Tap& t = taps[i];
        // Without the branch, the edge tap {srcSize - 1, 0} would read past the source's last
        // pixel.
        out[i] = t.weight ? mixPixel(line[t.index], line[t.index + 1], t.weight) : line[t.index];
    }
}

#ifdef KW_SCALE_X86

// 16-bit lanes: a*(256-w) + b*w stays within 65280, so the sums neither wrap nor need signs.
__m128i round8(__m128i x) { return _mm_srli_epi16(_mm_add_epi16(x, _mm_set1_epi16(128)), 8); }

void mixSse2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count, int weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight)),
                  keep = _mm_set1_epi16(static_cast<short>(256 - weight));
    int i = 0;
    // Four pixels a turn: a count of 10 takes two turns and leaves two pixels to mixScalar.
    // Unaligned loads and stores let the rows start at any pixel.
    for (; i + 4 <= count; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = round8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), keep),
                                                _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), w)));
        const __m128i hi = round8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), keep),
                                                _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), w)));
        // The lanes are at most 255 after round8, so the saturating pack only narrows them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    mixScalar(out + i, a + i, b + i, count - i, weight);
}

// A tap's two pixels in 16-bit lanes, times their weights: the first pixel's channels in the low
// half, the second's in the high half.
__m128i weighted(const std::uint32_t* line, const Tap& t) {
    const __m128i pair =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + t.index)), _mm_setzero_si128());
    // The low four lanes get 256 - weight for the pixel at index, the high four get weight for the
    // one after it.
    const __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - t.weight)),
                                               _mm_set1_epi16(static_cast<short>(t.weight)));
    return _mm_mullo_epi16(pair, weights);
}

// Two taps' halves added: the first tap's pixel in the low half, the second's in the high half.
__m128i twoPixels(const std::uint32_t* line, const Tap& first, const Tap& second) {
    const __m128i a = weighted(line, first), b = weighted(line, second);
    // With a = [a0 a1] and b = [b0 b1] the unpacks give [a0 b0] and [a1 b1], so one addition
    // finishes both taps.
    return round8(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)));
}

void sampleSse2(std::uint32_t* out, const std::uint32_t* line, const Tap* taps, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i lo = twoPixels(line, taps[i], taps[i + 1]);
        const __m128i hi = twoPixels(line, taps[i + 2], taps[i + 3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    sampleScalar(out + i, line, taps + i, count - i);
}

// Every kernel but Scalar runs the SSE2 code here.
bool vectorised(blendrows::Kernel kernel) { return kernel != blendrows::Kernel::Scalar; }

#endif

}  // namespace

// SDL's positions: steps of floor(src / dst) in 16.16, the first centre at half a step, less half
// a source pixel to sample between pixel centres.
void taps(int srcSize, int dstSize, int first, int count, bool mirrored, std::vector<Tap>& out) {
    out.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (srcSize <= 0 || dstSize <= 0) return;
    // Widened first, as a srcSize of 32768 shifted by 16 would overflow 32 bits. For 4 source
    // pixels over 8, step is 32768 (half a pixel) and start is -16384 (a quarter pixel before the
    // first centre).
    const std::int64_t step = (static_cast<std::int64_t>(srcSize) << 16) / dstSize;
    const std::int64_t start = ((step * (kOne / 2) + kOne / 2) >> 16) - kOne / 2;
    for (int i = 0; i < count; ++i) {
        // Mirroring counts from the end of the whole destination, not of the requested piece: with
        // dstSize 8 and first 2, the columns run 5, 4, 3.
        const int column = mirrored ? dstSize - 1 - (first + i) : first + i;
        const std::int64_t at = start + step * column;
        Tap& t = out[static_cast<std::size_t>(i)];
        const auto index = static_cast<int>(at >> 16);
        // In the 4 over 8 example column 0 lies at -16384 and takes pixel 0 alone, column 1 at
        // 16384 gives {0, 64}, and column 7 at 3.25 pixels gives {3, 0}. A one-pixel source always
        // ends in {0, 0}.
        if (at < 0)
            t = {0, 0};
        else if (index > srcSize - 2)
            t = {srcSize - 1, 0};
        else
            t = {index, static_cast<int>((at >> 8) & 0xff)};
    }
}

void mix(blendrows::Kernel kernel, std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
         int weight) {
#ifdef KW_SCALE_X86
    if (vectorised(kernel)) return mixSse2(out, a, b, count, weight);
#endif
    mixScalar(out, a, b, count, weight);
}

void sample(blendrows::Kernel kernel, std::uint32_t* out, const std::uint32_t* line, const Tap* taps, int count) {
#ifdef KW_SCALE_X86
    if (vectorised(kernel)) return sampleSse2(out, line, taps, count);
#endif
    sampleScalar(out, line, taps, count);
}

}  // namespace engine::scalerows
