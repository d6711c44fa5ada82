#pragma once
// Rows of 32-bit pixels resampled the way SDL's linear stretch does: each destination pixel's centre
// mapped into the source, the two nearest source pixels mixed by the distance, pixels past either
// edge taking the edge's own. A picture is scaled row by row: two source rows mixed into one line,
// then the line sampled at the destination's columns. Channels are mixed independently, straight
// alpha as SDL does, with 8-bit weights rounded to nearest.
#include <cstdint>
#include <vector>

#include "platform/sdl/BlendRows.h"

namespace engine::scalerows {

// A source pixel and the weight (0..255, of 256) of the one after it.
struct Tap {
    int index = 0;
    int weight = 0;
};

// Taps of `count` destination pixels from `first` on, of `dstSize` over `srcSize` source pixels;
// mirrored, the destination's first pixel takes the source's last. A zero weight never needs the
// pixel after its index, so a tap reads no further than index + 1 only when that pixel exists.
void taps(int srcSize, int dstSize, int first, int count, bool mirrored, std::vector<Tap>& out);

// out[i] = a[i] mixed with b[i] by weight (0..255, of 256).
void mix(blendrows::Kernel kernel, std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
         int weight);
// out[i] = line[tap.index] mixed with line[tap.index + 1] by tap.weight. The line has one pixel
// more than any index: the vector kernels read it even where the weight is zero.
void sample(blendrows::Kernel kernel, std::uint32_t* out, const std::uint32_t* line, const Tap* taps, int count);

}  // namespace engine::scalerows
