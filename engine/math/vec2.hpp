/*
 * Small value types for float and whole-number 2D vectors, with the arithmetic the geometry code
 * builds on. Methods return new values except the compound assignments. Length, direction and
 * movement helpers share length() and guard their own divisions against zero, whereas the division
 * operators do not.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares exactly, with no tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies in the direction that rotated() turns for positive angles: (1, 0)
    // cross (0, 1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr float length_squared() const { return x * x + y * y; }
    float length() const { return std::sqrt(length_squared()); }
    float angle() const { return std::atan2(y, x); }
    float angle_to_point(Vec2 to) const { return (to - *this).angle(); }
    float distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr float distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    // A zero vector stays zero, so direction_to between equal points is (0, 0) instead of NaN.
    Vec2 normalized() const {
        float l = length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    Vec2 rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    Vec2 direction_to(Vec2 to) const { return (to - *this).normalized(); }
    // `t` is not clamped; values outside 0..1 extrapolate beyond the ends.
    constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    Vec2 move_toward(Vec2 to, float delta) const {
        Vec2 d = to - *this;
        float l = d.length();
        // Returns `to` itself once within reach, so repeated steps arrive exactly and don't
        // overshoot; the tiny limit also avoids dividing by zero. From (0, 0) to (3, 4) with delta
        // 2, l is 5 and the step is (1.2, 1.6).
        return (l <= delta || l <= 1e-6f) ? to : *this + d / l * delta;
    }
    // Only shortens: (6, 8) with limit 5 becomes (3, 4), and shorter vectors are unchanged.
    Vec2 clamped(float max_len) const {
        float l = length();
        return l > max_len && l > 0 ? *this * (max_len / l) : *this;
    }
    Vec2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    static Vec2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec2i {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

}  // namespace engine
