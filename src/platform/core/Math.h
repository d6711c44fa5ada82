/*
 * Gives the engine its plain value types and the small arithmetic on them. The operators return
 * new values and leave their operands alone, and equality is exact, with no tolerance for float
 * error. Only smoothDamp carries state from one call to the next, in the velocity its caller must
 * keep.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z as 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Scales axis by axis, {1, 2, 3} * {2, 2, 0} being {2, 4, 0}; it is neither a dot nor a cross
    // product.
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {255, 255, 255, 255}; }
    static constexpr Color black() { return {0, 0, 0, 255}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color fromFloat(float r, float g, float b, float a = 1.0f) {
        // Clamps before the cast, which would otherwise wrap values beyond a byte; 0.5 becomes
        // 127.5 and rounds to 128.
        auto c = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {c(r), c(g), c(b), c(a)};
    }
    // Replaces the alpha instead of multiplying it, and keeps the colour channels.
    Color withAlpha(float alpha) const {
        return {r, g, b, static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f))};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border of two touching rectangles is in
    // both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns a point about the origin, counter-clockwise for positive degrees.
inline Vec2 rotate(Vec2 v, float degrees) {
    // Returns the input exactly, free of rounding, when there is no turn.
    if (degrees == 0.0f) return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // {1, 0} turned by 90 degrees gives about {0, 1}.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// t is not clamped: lerp(0, 10, 1.5) is 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Critically damped spring toward a target (the camera's smoothing), one step of dt seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace engine
