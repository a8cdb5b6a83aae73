#pragma once
#include "engine/render/viewport.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {

// The world's camera: the current one decides which part of layer 0 is seen. Its global position
// is the point shown at the centre of the view; with smoothing the view trails after it.
class Camera2D : public Node2D {
public:
    static constexpr const char* kGroup = "engine_cameras";
    static constexpr float kNoLimit = 10000000.0f;

    explicit Camera2D(std::string name = "Camera2D");

    // Making a camera current makes every other camera of the tree non-current.
    void set_current(bool current);
    bool is_current() const { return current_; }
    void make_current() { set_current(true); }

    void set_zoom(Vec2 zoom);
    Vec2 zoom() const { return zoom_; }
    void set_offset(Vec2 offset) { offset_ = offset; }
    Vec2 offset() const { return offset_; }

    // The view never shows anything outside these world coordinates (when it fits).
    void set_limits(float left, float top, float right, float bottom);
    float limit_left() const { return limits_[0]; }
    float limit_top() const { return limits_[1]; }
    float limit_right() const { return limits_[2]; }
    float limit_bottom() const { return limits_[3]; }

    // The view moves towards the camera by speed × delta of the remaining distance each frame.
    void set_smoothing(bool enabled, float speed = 5.0f);
    bool smoothing_enabled() const { return smoothing_; }
    float smoothing_speed() const { return smoothing_speed_; }
    void reset_smoothing();  // jump the view to the camera

    // Size of the view in design pixels (the viewport's design size).
    void set_view_size(Vec2 size) { view_size_ = size; }
    Vec2 view_size() const { return view_size_; }

    // Where the camera aims (its global position plus offset, inside the limits) and the centre
    // of the view actually shown, which lags behind while smoothing.
    Vec2 target_position() const;
    Vec2 screen_center() const;
    // World to view (design pixels) transform; its inverse maps a view point to the world.
    Transform2D canvas_transform() const;
    Vec2 view_to_world(Vec2 view_point) const { return canvas_transform().affine_inverse().xform(view_point); }
    Rect2 visible_world_rect() const;

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    Vec2 clamp_to_limits(Vec2 centre) const;

    Vec2 zoom_{1, 1};
    Vec2 offset_;
    float limits_[4] = {-kNoLimit, -kNoLimit, kNoLimit, kNoLimit};
    Vec2 view_size_ = Viewport::kDesignSize;
    Vec2 smoothed_;
    float smoothing_speed_ = 5.0f;
    bool smoothing_ = false;
    bool smoothed_valid_ = false;
    bool current_ = false;
};

}  // namespace engine
