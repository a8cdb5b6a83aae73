#pragma once
#include <cstdint>

#include "engine/scene/canvas_item.hpp"

namespace engine {

// A 2D node with position, rotation and scale relative to its parent item.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) {
        position_ = p;
        ++transform_version_;
    }
    float rotation() const { return rotation_; }
    void set_rotation(float radians) {
        rotation_ = radians;
        ++transform_version_;
    }
    float rotation_degrees() const { return rotation_ * 57.29577951308232f; }
    void set_rotation_degrees(float deg) { set_rotation(deg * 0.017453292519943295f); }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) {
        scale_ = s;
        ++transform_version_;
    }
    void translate(Vec2 by) { set_position(position_ + by); }
    void rotate(float radians) { set_rotation(rotation_ + radians); }

    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    float global_rotation() const { return global_transform().rotation(); }
    Vec2 to_local(Vec2 global_point) const { return global_transform().xform_inv(global_point); }
    Vec2 to_global(Vec2 local_point) const { return global_transform().xform(local_point); }
    void look_at(Vec2 global_point);

    // Final: the collision world trusts transform_version() to tell when this can differ.
    Transform2D local_transform() const final { return Transform2D::make(rotation_, position_, scale_); }
    // Counts the calls that set the position, rotation or scale (setting the same value counts
    // too): an unchanged count means an unchanged local transform.
    std::uint64_t transform_version() const { return transform_version_; }

private:
    std::uint64_t transform_version_ = 0;
    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
};

}  // namespace engine
