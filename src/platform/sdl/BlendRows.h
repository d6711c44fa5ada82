#pragma once
// Rows of 32-bit pixels blended the way SDL's blend mode BLEND does, in vectorised code: the hot
// loops of the software renderer (sprites copied at their own size, the dim behind a dialog).
// Colour channels become (s*a + d*(255-a)) / 255, rounded; the alpha channel a + d*(255-a) / 255.
// Source and destination share the channel layout; alphaShift is the bit offset of the source's
// alpha byte (a destination without alpha ignores what lands in that byte).
#include <cstdint>

namespace engine::blendrows {

enum class Kernel { Scalar, Sse2, Avx2 };

// The fastest kernel this CPU runs.
Kernel best();
bool supported(Kernel kernel);

// Straight-alpha source pixels over the destination.
void blend(Kernel kernel, std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift);
// The same with each source channel first times its byte of `factors` / 255, rounded: a texture's
// colour and alpha modulation.
void blendTinted(Kernel kernel, std::uint32_t* dst, const std::uint32_t* src, int count, int alphaShift,
                 std::uint32_t factors);
// One colour (its own alpha at alphaShift) over the destination.
void fill(Kernel kernel, std::uint32_t* dst, std::uint32_t colour, int count, int alphaShift);

}  // namespace engine::blendrows
