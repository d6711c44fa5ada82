/*
 * Derives each spark's position, opacity and size from the time since the object was enabled, with
 * no state kept per spark. onEnable() resets that clock and places the sparks at once; update()
 * advances it and places them again.
 */
#include "progression/RankParticles.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kGolden = 0.618034f;  // spreads successive launches evenly over the band
constexpr float kSway = 14;           // sideways drift, reference pixels
constexpr float kFadeIn = 0.15f;      // of a spark's life
constexpr float kShrink = 0.45f;      // size lost by the end of a life
constexpr float kTwoPi = 6.28318530718f;

float fraction(float v) { return v - std::floor(v); }

}  // namespace

void RankParticles::onEnable() {
    elapsed_ = 0;
    for (std::size_t i = 0; i < sparks.size(); ++i) place(i);
}

void RankParticles::update() {
    elapsed_ += engine::Time::deltaTime();
    for (std::size_t i = 0; i < sparks.size(); ++i) place(i);
}

void RankParticles::place(std::size_t index) {
    engine::Image* spark = sparks[index].get();
    if (!spark || lifetime <= 0) return;
    const float share = static_cast<float>(index) / static_cast<float>(sparks.size());
    // With 4 sparks and a lifetime of 1.2 s, spark 1 has a share of 0.25; at 0.9 s its age is 0.75
    // - 0.25 = 0.5, halfway through its first life.
    const float age = elapsed_ / lifetime - share;  // in lives; below 0 the spark waits its turn
    if (age < 0) {
        spark->color.a = 0;
        return;
    }
    const float phase = fraction(age);
    // Numbers the launches across all sparks, so a spark leaves from a new place in each life:
    // spark 1 of 4 in its third life is launch 2 * 4 + 1 = 9.
    const float launch = std::floor(age) * static_cast<float>(sparks.size()) + static_cast<float>(index);
    const float x = spread * (fraction(launch * kGolden) - 0.5f) + kSway * std::sin(kTwoPi * phase + share * kTwoPi);
    if (auto* rt = spark->gameObject().getComponent<engine::RectTransform>())
        rt->anchoredPosition = origin + engine::Vec2{x, travel * phase};
    // The two ramps meet at full opacity when phase reaches kFadeIn, so there is no jump.
    const float alpha = phase < kFadeIn ? phase / kFadeIn : (1 - phase) / (1 - kFadeIn);
    spark->color.a = static_cast<std::uint8_t>(std::lround(255 * alpha));
    const float size = 1 - kShrink * phase;
    spark->transform().setLocalScale({size, size, 1});
}
