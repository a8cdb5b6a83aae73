/*
 * Turns a camera's position, offset, zoom and limits into the transform from world to view.
 * target_position gives the clamped aim, process pulls smoothed_ towards it, and screen_center
 * picks one of the two for canvas_transform and visible_world_rect. Cameras of a tree reach each
 * other through a shared group, which set_current walks to clear the others.
 */
#include "engine/scene/camera_2d.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"

namespace engine {

Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) { add_to_group(kGroup); }

void Camera2D::set_current(bool current) {
    // Outside a tree only the flag is stored; enter_tree repeats the call to clear the others. The
    // cast below requires that only Camera2D nodes join kGroup.
    if (current && tree()) {
        for (Node* n : tree()->nodes_in_group(kGroup))
            if (n != this) static_cast<Camera2D*>(n)->current_ = false;
    }
    current_ = current;
}

void Camera2D::set_zoom(Vec2 zoom) {
    // A zero zoom would make the view transform singular.
    zoom_ = {std::max(zoom.x, 0.0001f), std::max(zoom.y, 0.0001f)};
}

void Camera2D::set_limits(float left, float top, float right, float bottom) {
    limits_[0] = left;
    limits_[1] = top;
    limits_[2] = right;
    limits_[3] = bottom;
}

void Camera2D::set_smoothing(bool enabled, float speed) {
    smoothing_ = enabled;
    smoothing_speed_ = std::max(0.0f, speed);
    set_process(enabled);
    // Forgets the old trail, so smoothing turned on later starts at the target.
    if (!enabled) smoothed_valid_ = false;
}

void Camera2D::reset_smoothing() {
    smoothed_ = target_position();
    smoothed_valid_ = true;
}

void Camera2D::enter_tree() {
    // A camera entering current takes over from the one before it.
    if (current_) set_current(true);
    reset_smoothing();
}

Vec2 Camera2D::clamp_to_limits(Vec2 c) const {
    // Half the view in world units: 1280 pixels at zoom 2 show 640, so limits 0 to 1000 hold the
    // centre within 320 to 680.
    const Vec2 half = view_size_ / zoom_ * 0.5f;
    auto clamp_axis = [](float v, float half_extent, float lo, float hi) {
        if (hi - lo <= half_extent * 2) return (lo + hi) * 0.5f;  // the view is wider than the limits
        return std::clamp(v, lo + half_extent, hi - half_extent);
    };
    return {clamp_axis(c.x, half.x, limits_[0], limits_[2]), clamp_axis(c.y, half.y, limits_[1], limits_[3])};
}

Vec2 Camera2D::target_position() const { return clamp_to_limits(global_position() + offset_); }

Vec2 Camera2D::screen_center() const {
    if (!smoothing_ || !smoothed_valid_) return target_position();
    return clamp_to_limits(smoothed_);
}

void Camera2D::process(double delta) {
    if (!smoothing_) return;
    const Vec2 target = target_position();
    if (!smoothed_valid_) {
        smoothed_ = target;
        smoothed_valid_ = true;
        return;
    }
    // Capped at 1 so a long step lands on the target without overshooting; speed 5 and delta 0.1
    // cover half the distance left.
    const float t = std::min(1.0f, smoothing_speed_ * static_cast<float>(delta));
    smoothed_ = smoothed_.lerp(target, t);
}

Transform2D Camera2D::canvas_transform() const {
    const Vec2 centre = screen_center();
    return {{zoom_.x, 0}, {0, zoom_.y}, view_size_ * 0.5f - centre * zoom_};
}

Rect2 Camera2D::visible_world_rect() const {
    const Vec2 size = view_size_ / zoom_;
    return {screen_center() - size * 0.5f, size};
}

}  // namespace engine
