// Small value types shared by every engine module: 2D vectors and colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace seven {

/// A 2D vector in world units (1 unit is about the hero's height) or pixels, by context.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }       ///< Euclidean length.
    constexpr float lengthSquared() const { return x * x + y * y; } ///< Squared length.
    Vec2 normalized() const {                                       ///< Unit vector, or zero.
        float l = length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); } ///< Distance between points.
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    /// Moves `from` toward `to` by at most `maxStep`.
    static Vec2 moveTowards(Vec2 from, Vec2 to, float maxStep) {
        Vec2 d = to - from;
        float l = d.length();
        if (l <= maxStep || l < 1e-6f) return to;
        return from + d * (maxStep / l);
    }
    /// Rotates by `degrees` counter-clockwise.
    Vec2 rotated(float degrees) const {
        float r = degrees * 3.14159265358979f / 180.0f;
        float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

/// A colour with float channels in 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    /// From 0xRRGGBB and an alpha in 0..1.
    static constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// Linear blend, t in 0..1.
    static constexpr Color lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }

  private:
    static std::uint8_t to8(float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace seven
