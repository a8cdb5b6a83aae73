/*
 * Fits the design area into the window, deriving both mapping directions from one scale and one
 * centred offset.
 */
#include "engine/render/viewport.hpp"

#include <algorithm>

namespace engine {

float Viewport::scale() const {
    if (stretch == StretchMode::Disabled) return 1.0f;
    // Falling back to 1 avoids dividing by zero and keeps the transform invertible.
    if (design_size.x <= 0 || design_size.y <= 0 || window_size.x <= 0 || window_size.y <= 0) return 1.0f;
    return std::min(window_size.x / design_size.x, window_size.y / design_size.y);
}

Rect2 Viewport::content_rect() const {
    const float s = scale();
    const Vec2 size = design_size * s;
    if (stretch == StretchMode::Disabled) return {{0, 0}, size};
    // A 1920x1080 window over 1080x576 scales by 1.778, leaving 28-pixel bars above and below.
    return {(window_size - size) * 0.5f, size};
}

Transform2D Viewport::design_to_window() const {
    const float s = scale();
    return {{s, 0}, {0, s}, content_rect().position};
}

Transform2D Viewport::window_to_design() const { return design_to_window().affine_inverse(); }

}  // namespace engine
