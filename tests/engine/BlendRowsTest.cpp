/*
 * Holds the row blending kernels to a slow formula worked out one channel at a time in double
 * precision. Random rows go through each kernel the processor supports, at many widths and with
 * alpha in the top or bottom byte, and the results must be equal bit for bit. Each test seeds its
 * own generator, so a failure repeats on the next run, and a guard pixel after the row shows any
 * write past its end.
 */
#include "platform/sdl/BlendRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::blendrows::Kernel;

// SDL's BLEND written out channel by channel, rounded to nearest.
std::uint32_t reference(std::uint32_t d, std::uint32_t s, int alphaShift) {
    const double a = static_cast<double>((s >> alphaShift) & 0xffu);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The alpha channel is blended as if its source were 255, which gives a + d * (255 - a) /
        // 255: alpha 128 over 0 gives 128, over 255 gives 255. A colour of 200 over 100 at alpha
        // 128 gives 38300 / 255, rounded to 150.
        const double sc = shift == alphaShift ? 255.0 : static_cast<double>((s >> shift) & 0xffu);
        const double dc = static_cast<double>((d >> shift) & 0xffu);
        out |= static_cast<std::uint32_t>(std::lround((sc * a + dc * (255 - a)) / 255)) << shift;
    }
    return out;
}

// The generator's result type may be wider than 32 bits, though its values are not, so the cast
// loses nothing.
std::uint32_t next(std::mt19937& random) { return static_cast<std::uint32_t>(random()); }

std::uint32_t withAlpha(std::uint32_t rgb, std::uint32_t alpha, int alphaShift) {
    // Shifts bind tighter than the bitwise or, so alpha is moved into place first; it must be at
    // most 255 or it would spill into other channels. For 0x11223344 and alpha 0x80, shift 24
    // gives 0x80223344 and shift 0 gives 0x11223380.
    return (rgb & ~(0xffu << alphaShift)) | alpha << alphaShift;
}

const Kernel kKernels[] = {Kernel::Scalar, Kernel::Sse2, Kernel::Avx2};
// An SSE2 register holds 4 pixels and an AVX2 one 8, so widths on either side of 4, 8 and 16
// exercise the whole blocks as well as the leftover pixels. Width 0 must write nothing.
const int kWidths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100};
const int kAlphaShifts[] = {24, 0};

std::string nameOf(Kernel k, int width, int alphaShift) {
    return "kernel " + std::to_string(static_cast<int>(k)) + ", width " + std::to_string(width) + ", alpha at " +
           std::to_string(alphaShift);
}

// Rows whose source alphas are all 0, all 255, or mixed: each takes another branch of the kernels.
std::vector<std::uint32_t> alphas(int width, int pattern, std::mt19937& random) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width));
    // The ends of the range and the two values around its middle, where rounding mistakes show. A
    // row of 7 gets 0, 1, 127, 128, 254, 255 and 0 again.
    const std::uint32_t edges[] = {0, 1, 127, 128, 254, 255};
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (pattern == 0) out[i] = 0;
        if (pattern == 1) out[i] = 255;
        if (pattern == 2) out[i] = edges[i % 6];
        if (pattern == 3) out[i] = next(random) & 0xffu;
    }
    return out;
}

TEST(BlendRowsTest, BlendMatchesTheReferenceForEveryKernelWidthAndAlpha) {
    std::mt19937 random(7);
    for (Kernel kernel : kKernels) {
        // Running a kernel the processor lacks would end the program on an illegal instruction, so
        // it is passed over.
        if (!engine::blendrows::supported(kernel)) continue;
        for (int shift : kAlphaShifts)
            for (int width : kWidths)
                for (int pattern = 0; pattern < 4; ++pattern) {
                    std::vector<std::uint32_t> src, dst;
                    for (std::uint32_t a : alphas(width, pattern, random)) {
                        src.push_back(withAlpha(next(random), a, shift));
                        dst.push_back(next(random));
                    }
                    // One guard pixel past the row: nothing may be written beyond the count.
                    std::vector<std::uint32_t> out = dst;
                    out.push_back(0x12345678u);
                    // The kernel overwrites the copy, leaving dst as the untouched input for the
                    // reference.
                    engine::blendrows::blend(kernel, out.data(), src.data(), width, shift);
                    for (std::size_t i = 0; i < dst.size(); ++i)
                        ASSERT_EQ(out[i], reference(dst[i], src[i], shift))
                            << nameOf(kernel, width, shift) << ", pattern " << pattern << ", pixel " << i;
                    EXPECT_EQ(out.back(), 0x12345678u) << nameOf(kernel, width, shift);
                }
    }
}

TEST(BlendRowsTest, FillMatchesTheReferenceForEveryKernelWidthAndAlpha) {
    std::mt19937 random(11);
    for (Kernel kernel : kKernels) {
        if (!engine::blendrows::supported(kernel)) continue;
        for (int shift : kAlphaShifts)
            for (int width : kWidths)
                for (std::uint32_t a : {0u, 1u, 128u, 191u, 255u}) {
                    // One colour serves the whole row, so the variety has to come from the random
                    // destination pixels.
                    const std::uint32_t colour = withAlpha(next(random), a, shift);
                    std::vector<std::uint32_t> dst(static_cast<std::size_t>(width));
                    for (std::uint32_t& pixel : dst) pixel = next(random);
                    std::vector<std::uint32_t> out = dst;
                    out.push_back(0x9abcdef0u);
                    engine::blendrows::fill(kernel, out.data(), colour, width, shift);
                    for (std::size_t i = 0; i < dst.size(); ++i)
                        ASSERT_EQ(out[i], reference(dst[i], colour, shift))
                            << nameOf(kernel, width, shift) << ", alpha " << a << ", pixel " << i;
                    EXPECT_EQ(out.back(), 0x9abcdef0u) << nameOf(kernel, width, shift);
                }
    }
}

// A tinted blend is the blend of the source with each channel scaled by its factor, rounded.
TEST(BlendRowsTest, TintedBlendMatchesTheReferenceOfTheModulatedSource) {
    std::mt19937 random(13);
    for (Kernel kernel : kKernels) {
        if (!engine::blendrows::supported(kernel)) continue;
        for (int shift : kAlphaShifts)
            for (int width : kWidths)
                for (std::uint32_t factors : {0xffffffffu, 0x80ff4000u, 0x00000000u, next(random)}) {
                    std::vector<std::uint32_t> src, dst;
                    // The low two bits of the factors also choose the alpha pattern: 0xffffffff
                    // gives 3, random alphas, while the two ending in zeros give 0.
                    for (std::uint32_t a : alphas(width, static_cast<int>(factors & 3u), random)) {
                        src.push_back(withAlpha(next(random), a, shift));
                        dst.push_back(next(random));
                    }
                    std::vector<std::uint32_t> out = dst;
                    out.push_back(0x0badf00du);
                    engine::blendrows::blendTinted(kernel, out.data(), src.data(), width, shift, factors);
                    for (std::size_t i = 0; i < dst.size(); ++i) {
                        std::uint32_t tinted = 0;
                        for (int at = 0; at < 32; at += 8) {
                            const double c = (src[i] >> at) & 0xffu, f = (factors >> at) & 0xffu;
                            // Alpha is scaled like the colours, and each product is rounded to a
                            // byte before the blend rounds again. A channel of 200 with factor
                            // 0x80 becomes 25600 / 255, that is 100.
                            tinted |= static_cast<std::uint32_t>(std::lround(c * f / 255)) << at;
                        }
                        ASSERT_EQ(out[i], reference(dst[i], tinted, shift))
                            << nameOf(kernel, width, shift) << ", factors " << factors << ", pixel " << i;
                    }
                    EXPECT_EQ(out.back(), 0x0badf00du) << nameOf(kernel, width, shift);
                }
    }
}

TEST(BlendRowsTest, TheBestKernelRunsHere) {
    // Whatever best() picks must be runnable on this machine, and the scalar kernel has to be
    // there on every one.
    EXPECT_TRUE(engine::blendrows::supported(engine::blendrows::best()));
    EXPECT_TRUE(engine::blendrows::supported(Kernel::Scalar));
}

}  // namespace
