#pragma once
#include "engine/scene/canvas_item.hpp"

namespace engine {

// A 2D node with position, rotation and scale relative to its parent item.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    float rotation() const { return rotation_; }
    void set_rotation(float radians) { rotation_ = radians; }
    float rotation_degrees() const { return rotation_ * 57.29577951308232f; }
    void set_rotation_degrees(float deg) { rotation_ = deg * 0.017453292519943295f; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    void translate(Vec2 by) { position_ += by; }
    void rotate(float radians) { rotation_ += radians; }

    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    float global_rotation() const { return global_transform().rotation(); }
    Vec2 to_local(Vec2 global_point) const { return global_transform().xform_inv(global_point); }
    Vec2 to_global(Vec2 local_point) const { return global_transform().xform(local_point); }
    void look_at(Vec2 global_point);

    Transform2D local_transform() const override { return Transform2D::make(rotation_, position_, scale_); }

private:
    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
};

}  // namespace engine
