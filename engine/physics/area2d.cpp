#include "engine/physics/area2d.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Area2D::~Area2D() {
    // Only reachable by destroying an area still in a tree; no reports from a half-dead object.
    if (world_) world_->remove_area(this, false);
}

Transform2D Area2D::shape_global_transform() const {
    Transform2D xf = global_transform();
    if (shape_rotation_ != 0.0f || shape_offset_ != Vec2{}) xf = xf * Transform2D::make(shape_rotation_, shape_offset_);
    return xf;
}

std::vector<Area2D*> Area2D::overlapping_areas() const {
    std::vector<Area2D*> out;
    out.reserve(contacts_.size());
    for (const Contact& c : contacts_) out.push_back(c.area);
    return out;
}

bool Area2D::overlaps_area(const Area2D* other) const {
    for (const Contact& c : contacts_)
        if (c.area == other) return true;
    return false;
}

void Area2D::on_notification(int what) {
    Node2D::on_notification(what);
    switch (what) {
        case kNotificationEnterTree: PhysicsWorld::of(*tree()).add_area(this); break;
        case kNotificationExitTree:
            if (world_) world_->remove_area(this, true);
            break;
        case kNotificationRecycled:
            // A new life: whoever saw the old one hears it leave, and it starts with no overlaps.
            if (world_) world_->remove_area(this, true);
            if (is_inside_tree() && !world_) PhysicsWorld::of(*tree()).add_area(this);
            break;
        default: break;
    }
}

}  // namespace engine
