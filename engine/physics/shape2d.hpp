#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/rect2.hpp"
#include "engine/math/transform2d.hpp"
#include "engine/math/vec2.hpp"

namespace engine {

enum class ShapeKind : std::uint8_t { Circle, Rectangle, Capsule, Segment };

// The geometry of a collision area, in the area's local space. Shapes are shared: one bullet
// shape can serve every bullet of a pool. Changes (a stretched hit shape at high game speed)
// reach every area using the shape at the next physics step. Sizes below zero read as zero.
class Shape2D {
    struct Key {};

public:
    static std::shared_ptr<Shape2D> circle(float radius);
    // Centred on the origin, given by half its width and height.
    static std::shared_ptr<Shape2D> rectangle(Vec2 half_extents);
    // Upright (along local y); `height` is the whole length, caps included, never below 2*radius.
    static std::shared_ptr<Shape2D> capsule(float radius, float height);
    // A line without thickness from a to b.
    static std::shared_ptr<Shape2D> segment(Vec2 a, Vec2 b);

    explicit Shape2D(Key, ShapeKind kind) : kind_(kind) {}

    ShapeKind kind() const { return kind_; }

    float radius() const { return radius_; }  // circle, capsule
    void set_radius(float radius);
    Vec2 half_extents() const { return half_extents_; }  // rectangle
    void set_half_extents(Vec2 half_extents);
    float height() const { return height_ < 2.0f * radius_ ? 2.0f * radius_ : height_; }  // capsule
    void set_height(float height);
    Vec2 a() const { return a_; }  // segment
    Vec2 b() const { return b_; }
    void set_points(Vec2 a, Vec2 b);

    // A number no other shape state ever had (shapes included that lived at the same address),
    // so the world places an area again only when its shape changed.
    std::uint64_t version() const { return version_; }

    // The smallest local rectangle holding the shape.
    Rect2 local_bounds() const;

    // Exact overlap of two shapes placed by their transforms. Touching counts as overlapping.
    // A circle or capsule under a non-uniform scale takes the larger factor for its radius.
    static bool overlaps(const Shape2D& a, const Transform2D& a_xf, const Shape2D& b, const Transform2D& b_xf);

private:
    ShapeKind kind_;
    float radius_ = 0.0f;
    float height_ = 0.0f;
    Vec2 half_extents_;
    Vec2 a_;
    Vec2 b_;
    std::uint64_t version_ = 0;
    void changed();
};

}  // namespace engine
