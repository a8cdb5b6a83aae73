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

void Circle::arc(float radius, double from, double to, int points, engine::Color c, float width) {
    points_.resize(static_cast<std::size_t>(points));
    const double step = (to - from) / (points - 1);
    for (int i = 0; i < points; ++i) {
        const double a = from + step * i;
        points_[static_cast<std::size_t>(i)] = {static_cast<float>(std::cos(a)) * radius,
                                                static_cast<float>(std::sin(a)) * radius};
    }
    draw_polyline(points_, c, width, true);
}

void Circle::draw() {
    const float width = r_ - inner_r_;
    if (width <= 0.0f) return;
    const float middle = r_ - width / 2.0f;
    const double turn = 2.0 * std::numbers::pi;
    if (outline) arc(middle, START, START + turn, ROUND, outline_color_, width + OUTLINE_EXTRA);
    arc(middle, START, START + turn, ROUND, under_, width);
    if (value_ > 0.0) arc(middle, START, START + turn * value_, progress_points(), progress_, width);
}

}  // namespace game
