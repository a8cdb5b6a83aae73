#pragma once
#include "engine/core/node.hpp"
#include "engine/math/transform2d.hpp"

namespace engine {

// A separate drawing layer with its own transform. Items below it draw on `layer` (higher is on
// top), ignore the world camera and start a fresh transform, modulate and z chain. The world (items
// under no layer) is layer 0; HUD and popups use layers above it.
class CanvasLayer : public Node {
public:
    using Node::Node;

    void set_layer(int layer) { layer_ = layer; }
    int layer() const { return layer_; }

    void set_offset(Vec2 offset) { offset_ = offset; }
    Vec2 offset() const { return offset_; }
    void set_rotation(float radians) { rotation_ = radians; }
    float rotation() const { return rotation_; }
    void set_scale(Vec2 scale) { scale_ = scale; }
    Vec2 scale() const { return scale_; }
    Transform2D transform() const { return Transform2D::make(rotation_, offset_, scale_); }

    // A hidden layer hides every item below it.
    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    Signal<> visibility_changed;

private:
    int layer_ = 1;
    Vec2 offset_;
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
    bool visible_ = true;
};

}  // namespace engine
