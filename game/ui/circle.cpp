#include "game/ui/circle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

Circle::Circle(std::string name) : engine::Node2D(std::move(name)) {}

void Circle::set_progress(engine::Color c) {
    progress_ = c;
    queue_redraw();
}
void Circle::set_under(engine::Color c) {
    under_ = c;
    queue_redraw();
}
void Circle::set_outline_color(engine::Color c) {
    outline_color_ = c;
    queue_redraw();
}
void Circle::set_value(double v) {
    value_ = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0);
    queue_redraw();
}
void Circle::set_r(float r) {
    r_ = r;
    queue_redraw();
}
void Circle::set_inner_r(float r) {
    inner_r_ = r;
    queue_redraw();
}

int Circle::progress_points() const { return std::max(static_cast<int>(ROUND * value_), MIN_POINTS); }

void Circle::arc_points(float radius, double from, double to, int points) {
    points_.resize(static_cast<std::size_t>(points));
    // One rotation per point instead of a sine and a cosine: thousands of points a redraw, and
    // the drift over a full turn stays far below a pixel.
    const double step = (to - from) / (points - 1);
    const double cs = std::cos(step), sn = std::sin(step);
    double x = std::cos(from), y = std::sin(from);
    for (int i = 0; i < points; ++i) {
        points_[static_cast<std::size_t>(i)] = {static_cast<float>(x * radius), static_cast<float>(y * radius)};
        const double nx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = nx;
    }
}

void Circle::draw() {
    const float width = r_ - inner_r_;
    if (width <= 0.0f) return;
    const float middle = r_ - width / 2.0f;
    const double turn = 2.0 * std::numbers::pi;
    // The outline and the empty ring share their points: only the width differs.
    arc_points(middle, START, START + turn, ROUND);
    if (outline) draw_polyline(points_, outline_color_, width + OUTLINE_EXTRA, true);
    draw_polyline(points_, under_, width, true);
    if (value_ <= 0.0) return;
    arc_points(middle, START, START + turn * value_, progress_points());
    draw_polyline(points_, progress_, width, true);
}

}  // namespace game
