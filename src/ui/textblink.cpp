/*
 * Fades the text colour back and forth between colorOne and colorTwo, with t as the blend position
 * and flag as its direction.
 */
#include "ui/textblink.h"

#include "platform/core/Time.h"

namespace {
constexpr float kLow = 0.01f, kHigh = 0.99f;

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(engine::lerp(static_cast<float>(a), static_cast<float>(b), t)));
}
}  // namespace

void textblink::update() {
    lerpedColor = {mix(colorOne.r, colorTwo.r, t), mix(colorOne.g, colorTwo.g, t), mix(colorOne.b, colorTwo.b, t),
                   mix(colorOne.a, colorTwo.a, t)};
    if (thetext) thetext->color = lerpedColor;
    // With a duration of 2 and frames of 0.02 s, t moves 0.01 a frame; a duration of zero or less
    // moves it by 1.
    const float step = duration > 0 ? engine::Time::deltaTime() / duration : 1.0f;
    if (flag) {
        t -= step;
        if (t < kLow) flag = false;
    } else {
        t += step;
        if (t > kHigh) flag = true;
    }
}
