#pragma once
// The one seedable source of chance, so that a test or a replay is exact. Each engine has its
// own generator: the draws are those of the engine at work.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(std::uint32_t seed) { generator().seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static std::mt19937& generator();
};

}  // namespace engine
