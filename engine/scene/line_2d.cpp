/*
 * Keeps a point list and draws it as a polyline once it holds two points. Changes queue a redraw,
 * and whatever can lengthen the list or lower the cap runs trim() first.
 */
#include "engine/scene/line_2d.hpp"

namespace engine {

void Line2D::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    trim();
    queue_redraw();
}

void Line2D::add_point(Vec2 p) {
    points_.push_back(p);
    trim();
    queue_redraw();
}

void Line2D::remove_point(std::size_t index) {
    if (index >= points_.size()) return;
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
    queue_redraw();
}

void Line2D::clear_points() {
    points_.clear();
    queue_redraw();
}

void Line2D::set_max_points(std::size_t n) {
    max_points_ = n;
    trim();
    queue_redraw();
}

void Line2D::trim() {
    // With a cap of 3 and 5 points, the range ends 3 before end(), so the first two go. The size
    // test keeps that iterator from falling before begin().
    if (max_points_ > 0 && points_.size() > max_points_)
        points_.erase(points_.begin(), points_.end() - static_cast<std::ptrdiff_t>(max_points_));
}

void Line2D::set_width(float w) {
    width_ = w;
    queue_redraw();
}

void Line2D::set_color(Color c) {
    color_ = c;
    queue_redraw();
}

void Line2D::set_closed(bool on) {
    closed_ = on;
    queue_redraw();
}

void Line2D::set_antialiased(bool on) {
    antialiased_ = on;
    queue_redraw();
}

void Line2D::draw() {
    if (points_.size() < 2) return;
    draw_polyline(points_, color_, width_, antialiased_, closed_);
}

}  // namespace engine
