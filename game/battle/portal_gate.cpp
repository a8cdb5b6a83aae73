/*
 * Draws a flattened ring whose size comes from a radius and a scale; changing the radius or colour
 * asks for a redraw.
 */
#include "game/battle/portal_gate.hpp"

namespace game {

PortalGate::PortalGate() : engine::Node2D("PortalGate") { set_new_scale(new_scale_); }

void PortalGate::set_radius(float r) {
    radius_ = r;
    queue_redraw();
}

void PortalGate::set_color(engine::Color c) {
    color_ = c;
    queue_redraw();
}

void PortalGate::set_new_scale(engine::Vec2 s) {
    new_scale_ = s;
    // A scale of (2, 2) becomes (2, 0.6), which keeps the flat look.
    set_scale({ORIGIN_SCALE.x * s.x, ORIGIN_SCALE.y * s.y});
}

void PortalGate::draw() {
    draw_circle({}, radius_ * 0.9f, color_);
    draw_circle({}, radius_ * 1.1f, color_);
}

}  // namespace game
