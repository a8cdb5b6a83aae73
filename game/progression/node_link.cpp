/*
 * Draws the border of the whole line first and the narrower inner line in a second pass, so no
 * segment's border covers its neighbour's inner colour.
 */
#include "game/progression/node_link.hpp"

namespace game {

NodeLink::NodeLink(float trim, std::string name) : engine::Node2D(std::move(name)), trim_(trim) {}

void NodeLink::add_point(engine::Vec2 p) {
    points_.push_back(p);
    queue_redraw();
}

void NodeLink::draw() {
    for (const float pass : {BORDER_WIDTH, INNER_WIDTH}) {
        const engine::Color c = pass == BORDER_WIDTH ? border_color : inner_color;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const engine::Vec2 a = points_[i - 1], b = points_[i];
            const engine::Vec2 d = b - a;
            const float length = d.length();
            // With trim 20 a segment of length 40 or less has nothing left to draw; with trim 0
            // this still skips a repeated point, whose length 0 would be the divisor below.
            if (length <= 2.0f * trim_) continue;
            const engine::Vec2 u = d / length;
            draw_line(a + u * trim_, b - u * trim_, c, pass, false);
        }
    }
}

}  // namespace game
