/*
 * Draws integers and floats from the current runtime's generator, so a runtime must be current.
 */
#include "platform/core/Random.h"

#include "platform/core/Runtime.h"

namespace engine {

std::mt19937& Random::generator() { return Runtime::current().random(); }

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw, which leaves the later sequence unchanged.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    // Reversed bounds are swapped, unlike in the integer form.
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // 24 bits of the draw give every float step in [0, 1] including both ends.
    const float t = static_cast<float>(generator()() >> 8) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
