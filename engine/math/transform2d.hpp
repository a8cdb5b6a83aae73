/*
 * Maps points between a local space and its parent by two basis columns and an origin. make builds
 * the columns from rotation and scale, operator* chains transforms, and affine_inverse goes back
 * the other way.
 */
#pragma once
#include <cmath>

#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"

namespace engine {

// A 2D affine transform without skew: columns x and y (basis) and origin.
struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}
    static Transform2D make(float rotation, Vec2 position, Vec2 scale = {1, 1}) {
        // Most nodes never turn: no trigonometry for them (cos 0 is 1, sin of a signed zero is it).
        const float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
        const float s = rotation == 0.0f ? rotation : std::sin(rotation);
        return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
    }
    static constexpr Transform2D translation(Vec2 p) { return {{1, 0}, {0, 1}, p}; }

    constexpr Vec2 xform(Vec2 v) const { return {x.x * v.x + y.x * v.y + origin.x, x.y * v.x + y.y * v.y + origin.y}; }
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    // The right-hand transform applies first: (a * b).xform(v) is a.xform(b.xform(v)), up to
    // rounding.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr bool operator==(const Transform2D&) const = default;
    Transform2D affine_inverse() const {
        float det = x.x * y.y - y.x * x.y;
        // A zero determinant yields an all-zero inverse instead of a division by zero, so
        // xform_inv then maps every finite point to (0, 0).
        float inv = det != 0.0f ? 1.0f / det : 0.0f;
        Transform2D r{{y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {}};
        // The new origin needs the inverted basis, so it is set last. For scale 2 and origin (10,
        // 0) it is (-5, 0), and (20, 0) maps back to (5, 0).
        r.origin = -r.basis_xform(origin);
        return r;
    }
    Vec2 xform_inv(Vec2 v) const { return affine_inverse().xform(v); }
    float rotation() const { return std::atan2(x.y, x.x); }
    // A mirror is always reported on y: scale (-1, 1) reads back as (1, -1) with half a turn of
    // rotation.
    Vec2 scale() const {
        float det = x.x * y.y - y.x * x.y;
        return {x.length(), (det < 0 ? -1.0f : 1.0f) * y.length()};
    }
    // Gives the axis-aligned box around all four moved corners, so a turned rectangle usually
    // comes back larger.
    Rect2 xform_rect(const Rect2& r) const {
        Vec2 p0 = xform(r.position);
        Rect2 out{p0, {}};
        out = out.expand_to(xform(r.position + Vec2{r.size.x, 0}));
        out = out.expand_to(xform(r.position + Vec2{0, r.size.y}));
        out = out.expand_to(xform(r.end()));
        return out;
    }
};

}  // namespace engine
