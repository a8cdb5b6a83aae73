/*
 * Draws a filled circle around the node's origin, queuing a redraw whenever its radius or colour
 * is set.
 */
#include "game/skills/circle_marker.hpp"

namespace game {

void CircleMarker::set_radius(float r) {
    radius_ = r;
    queue_redraw();
}

void CircleMarker::set_color(engine::Color c) {
    color_ = c;
    queue_redraw();
}

void CircleMarker::draw() { draw_circle({}, radius_, color_); }

}  // namespace game
