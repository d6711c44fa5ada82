/*
 * Checks the row scaler in two ways: its pixels against SDL's own linear stretch, and its taps
 * against each other. A tap is a source index with a weight towards the next pixel, computed once
 * per axis. A picture is scaled by mixing two source rows into a line by the row's tap, then
 * sampling that line at the column taps. The same pixels are asked of every kernel the processor
 * supports.
 */
#include "platform/sdl/ScaleRows.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace {

using engine::blendrows::Kernel;
using engine::scalerows::Tap;

const Kernel kKernels[] = {Kernel::Scalar, Kernel::Sse2, Kernel::Avx2};

// All 32 bits are random, alpha included, so every channel is put to the test. The caller owns the
// surface; the test wraps it in a SurfacePtr.
SDL_Surface* randomPicture(int w, int h, std::mt19937& random) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the pitch in bytes, which may be larger than the width times four.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = static_cast<std::uint32_t>(random());
    }
    return s;
}

// The picture scaled as the canvas does: rows mixed into a line one pixel longer, sampled at the taps.
std::vector<std::uint32_t> scaled(Kernel kernel, const SDL_Surface& src, int w, int h) {
    std::vector<Tap> columns, rows;
    engine::scalerows::taps(src.w, w, 0, w, false, columns);
    engine::scalerows::taps(src.h, h, 0, h, false, rows);
    // The line has one pixel more than a source row, as room for a right-hand neighbour of the
    // last column.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h)), line(static_cast<std::size_t>(src.w + 1));
    const auto rowOf = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * src.pitch);
    };
    for (int y = 0; y < h; ++y) {
        const Tap& r = rows[static_cast<std::size_t>(y)];
        // With a weight of 0 the next row adds nothing and may lie beyond the picture, as it does
        // for the last row, so the row itself stands in for it.
        const std::uint32_t* below = r.weight ? rowOf(r.index + 1) : rowOf(r.index);
        engine::scalerows::mix(kernel, line.data(), rowOf(r.index), below, src.w, r.weight);
        // Repeats the last pixel, so that a tap on the last column has a defined neighbour to
        // read.
        line.back() = line[line.size() - 2];
        engine::scalerows::sample(kernel, &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], line.data(),
                                  columns.data(), w);
    }
    return out;
}

// Compares channel by channel and returns the worst: 0xff102030 against 0xff112230 differs by 0,
// 1, 2 and 0, which gives 2.
int largestDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most =
            std::max(most, std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)));
    return most;
}

// SDL's own linear stretch is the reference: the same source positions, weights of other precision.
TEST(ScaleRowsTest, ScalingMatchesSdlsLinearStretchUpAndDown) {
    struct Size {
        int sw, sh, dw, dh;
    };
    // Covers an unchanged size, growing, shrinking, each axis going its own way, and sources one
    // pixel wide or high, which have no neighbour to blend with.
    const Size sizes[] = {{10, 10, 10, 10}, {10, 10, 23, 17}, {37, 29, 12, 9}, {1, 1, 7, 5},  {1, 6, 9, 13},
                          {64, 48, 64, 91}, {5, 40, 40, 5},   {300, 2, 17, 1}, {2, 2, 33, 33}};
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (Kernel kernel : kKernels) {
        if (!engine::blendrows::supported(kernel)) continue;
        for (const Size& size : sizes) {
            const engine::SurfacePtr src(randomPicture(size.sw, size.sh, random));
            const engine::SurfacePtr sdl(
                SDL_CreateRGBSurfaceWithFormat(0, size.dw, size.dh, 32, SDL_PIXELFORMAT_ARGB8888));
            ASSERT_EQ(SDL_SoftStretchLinear(src.get(), nullptr, sdl.get(), nullptr), 0) << SDL_GetError();
            const std::vector<std::uint32_t> ours = scaled(kernel, *src, size.dw, size.dh);
            const std::string where = std::to_string(size.sw) + "x" + std::to_string(size.sh) + " to " +
                                      std::to_string(size.dw) + "x" + std::to_string(size.dh) + ", kernel " +
                                      std::to_string(static_cast<int>(kernel));
            for (int y = 0; y < size.dh; ++y)
                for (int x = 0; x < size.dw; ++x) {
                    const auto expected = *reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(sdl->pixels) + static_cast<std::ptrdiff_t>(y) * sdl->pitch +
                        static_cast<std::ptrdiff_t>(x) * 4);
                    // Two steps out of 255 per channel are allowed for the different weight
                    // precision. ASSERT ends the test at the first bad pixel instead of reporting
                    // thousands.
                    ASSERT_LE(largestDifference(ours[static_cast<std::size_t>(y * size.dw + x)], expected), 2)
                        << where << " at " << x << "," << y;
                }
        }
    }
}

// A part of the taps is the same part of all of them; mirrored, they run backwards.
TEST(ScaleRowsTest, TapsOfAPartAndMirroredTapsAgreeWithTheWholeRow) {
    for (auto [src, dst] : {std::pair{10, 23}, {37, 12}, {1, 5}, {8, 8}}) {
        std::vector<Tap> whole, part, mirrored;
        engine::scalerows::taps(src, dst, 0, dst, false, whole);
        // Starts at pixel 2 and takes dst - 3 taps: for a width of 23 that is 20 taps, pixels 2 to
        // 21, which matches the range checked below.
        engine::scalerows::taps(src, dst, 2, dst - 3, false, part);
        engine::scalerows::taps(src, dst, 0, dst, true, mirrored);
        for (int i = 0; i < dst; ++i) {
            const Tap& t = whole[static_cast<std::size_t>(i)];
            // The next pixel has to exist only when it carries weight. A source one pixel wide
            // therefore needs weight 0 throughout.
            EXPECT_TRUE(t.index >= 0 && t.index < src && (t.weight == 0 || t.index + 1 < src)) << src << " to " << dst;
            const Tap& back = mirrored[static_cast<std::size_t>(dst - 1 - i)];
            EXPECT_TRUE(back.index == t.index && back.weight == t.weight) << src << " to " << dst << ", pixel " << i;
            if (i >= 2 && i < dst - 1) {
                const Tap& p = part[static_cast<std::size_t>(i - 2)];
                EXPECT_TRUE(p.index == t.index && p.weight == t.weight) << src << " to " << dst << ", pixel " << i;
            }
        }
    }
}

}  // namespace
