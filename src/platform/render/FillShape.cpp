#include "platform/render/FillShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Sweep {
    Vec2 centre;
    float startDegrees;
    float spanDegrees;
};

// Where the sweep turns about, and the first of its directions (counter-clockwise).
Sweep sweepOf(FillMethod method, int origin) {
    const int side = ((origin % 4) + 4) % 4;
    const float lowest = static_cast<float>((360 - 90 * side) % 360);
    switch (method) {
    case FillMethod::Radial90: {
        static constexpr Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        return {corners[side], lowest, 90};
    }
    case FillMethod::Radial180: {
        static constexpr Vec2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        return {edges[side], lowest, 180};
    }
    default: return {{0.5f, 0.5f}, static_cast<float>((270 + 90 * side) % 360), 360};
    }
}

Vec2 direction(float degrees) { return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)}; }

// Where a ray from inside the square leaves it.
Vec2 outlinePoint(Vec2 from, float degrees) {
    const Vec2 d = direction(degrees);
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
    const Vec2 p = from + d * t;
    return {clamp01(p.x), clamp01(p.y)};  // rounding must not leave the square: SDL rejects such uv
}

// Angle travelled from the start to reach `degrees`, in the sweep's direction, in [0, 360).
float travelled(float degrees, float start, float sign) {
    const float t = std::fmod(sign * (degrees - start), 360.0f);
    return t < 0 ? t + 360.0f : t;
}

}  // namespace

Rect linearFillRect(FillMethod method, float amount, int origin) {
    const float a = clamp01(amount);
    if (method == FillMethod::Vertical) return origin == 1 ? Rect{0, 1 - a, 1, a} : Rect{0, 0, 1, a};
    return origin == 1 ? Rect{1 - a, 0, a, 1} : Rect{0, 0, a, 1};
}

void radialFillFan(FillMethod method, float amount, int origin, bool clockwise, std::vector<Vec2>& fan) {
    const Sweep sweep = sweepOf(method, origin);
    const float sign = clockwise ? -1.0f : 1.0f;
    const float start = clockwise ? sweep.startDegrees + sweep.spanDegrees : sweep.startDegrees;
    const float swept = clamp01(amount) * sweep.spanDegrees;

    std::array<std::pair<float, Vec2>, 4> corners;
    std::size_t count = 0;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const Vec2 d = corner - sweep.centre;
        if (d.length() < 1e-6f) continue;
        const float t = travelled(std::atan2(d.y, d.x) * 180 / kPi, start, sign);
        if (t > 1e-4f && t < swept - 1e-4f) corners[count++] = {t, corner};
    }
    // By the angle travelled; at most four, so in place without a sort's bookkeeping.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && corners[j].first < corners[j - 1].first; --j)
            std::swap(corners[j], corners[j - 1]);

    fan.assign({sweep.centre, outlinePoint(sweep.centre, start)});
    for (std::size_t i = 0; i < count; ++i) fan.push_back(corners[i].second);
    fan.push_back(outlinePoint(sweep.centre, start + sign * swept));
}

}  // namespace engine
