/*
 * Computes the points of two concentric rings when the size changes and only draws them
 * afterwards. resize() sets radius and centre, build() scales the shared unit circle into both
 * point lists and asks for a redraw, and draw_control() strokes them.
 */
#include "game/progression/tree_circle.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// The unit circle, closed (first point repeated), shared by every ring.
const std::array<engine::Vec2, TreeCircle::SEGMENTS + 1>& unit_circle() {
    static const auto points = [] {
        std::array<engine::Vec2, TreeCircle::SEGMENTS + 1> p{};
        for (int i = 0; i <= TreeCircle::SEGMENTS; ++i) {
            // The remainder turns the last index, 512, into 0, so the closing point equals the
            // first exactly.
            const double a = 2.0 * std::numbers::pi * (i % TreeCircle::SEGMENTS) / TreeCircle::SEGMENTS;
            p[static_cast<std::size_t>(i)] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        }
        return p;
    }();
    return points;
}

}  // namespace

TreeCircle::TreeCircle(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    build();
}

// The radius comes from the width alone: a node 64 wide with 4 extra gives 36.
void TreeCircle::resize(engine::Vec2 node_size, float extra) {
    const float r = node_size.x / 2.0f + extra;
    const engine::Vec2 c = node_size / 2.0f;
    set_size(node_size);
    if (r == radius_ && extra == extra_ && c.x == centre_.x && c.y == centre_.y && !ring_.empty()) return;
    radius_ = r;
    extra_ = extra;
    centre_ = c;
    build();
}

void TreeCircle::build() {
    ++builds_;
    const auto& unit = unit_circle();
    ring_.resize(unit.size());
    outer_ring_.resize(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) {
        ring_[i] = centre_ + unit[i] * radius_;
        outer_ring_[i] = centre_ + unit[i] * (radius_ + 1.0f);
    }
    queue_redraw();
}

void TreeCircle::draw_control() {
    // The stroke widens with the extra distance: 4 extra gives a width of 8.
    draw_polyline(ring_, inner, BIGGER + extra_, antialiased);
    draw_polyline(outer_ring_, outline, SMALLER, antialiased);
}

}  // namespace game
