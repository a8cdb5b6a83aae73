/*
 * Turns global targets into the parent-relative values the node stores.
 */
#include "engine/scene/node2d.hpp"

namespace engine {

void Node2D::set_global_position(Vec2 p) {
    CanvasItem* parent = parent_item();
    set_position(parent ? parent->global_transform().xform_inv(p) : p);
}

void Node2D::look_at(Vec2 global_point) {
    float current = global_rotation();
    float wanted = global_position().angle_to_point(global_point);
    // Local 0.2, global 0.5 and wanted 0.9 give 0.6.
    set_rotation(rotation_ + wanted - current);
}

}  // namespace engine
