/*
 * Keeps the trail's points and turns them into a polyline for drawing. Adding or removing a point
 * recomputes the handles of the whole curve, and sampling and measuring work from those handles.
 */
#include "game/battle/saved_curve.hpp"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

engine::Vec2 bezier(engine::Vec2 p0, engine::Vec2 c0, engine::Vec2 c1, engine::Vec2 p1, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c0 * (3.0f * u * u * t) + c1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

}  // namespace

void SavedCurve::add_point(engine::Vec2 p) {
    ++count;
    points_.push_back({p, {}, {}});
    smooth();
}

void SavedCurve::remove_first() {
    if (points_.empty()) return;
    --count;
    points_.erase(points_.begin());
    smooth();
    // A single point has length 0, so it goes here too and the trail never ends as a lone dot.
    if (length() < MIN_LENGTH) clear();
}

void SavedCurve::clear() {
    points_.clear();
    count = 0;
}

void SavedCurve::smooth() {
    const int n = static_cast<int>(points_.size());
    for (auto& p : points_) p.in = p.out = {};
    // With one point, n - 1 is 0 and wrap would divide by zero.
    if (n < 2) return;
    // Neighbour indices wrap into [0, n - 1): -1 stands for n - 2 and n - 1 for 0.
    auto wrap = [n](int i) {
        const int m = n - 1;
        // In C++ the remainder of -1 is negative, hence the added m: with 5 points, wrap(-1) gives
        // 3.
        return ((i % m) + m) % m;
    };
    // With 10 points the first 8 get handles; the newest 2 keep zero handles.
    const int smoothed = static_cast<int>(std::floor(0.8 * n));
    for (int i = 0; i < smoothed; ++i) {
        const engine::Vec2 prev = points_[static_cast<std::size_t>(wrap(i - 1))].position;
        const engine::Vec2 next = points_[static_cast<std::size_t>(wrap(i + 1))].position;
        const engine::Vec2 d = next - prev;
        const float l = d.length();
        // Neighbours can coincide: with two points both wrap to point 0, and the zero length must
        // not be divided by.
        const engine::Vec2 unit = l > 0.0f ? d / l : engine::Vec2{};
        points_[static_cast<std::size_t>(i)].in = unit * -HANDLE;
        points_[static_cast<std::size_t>(i)].out = unit * HANDLE;
    }
}

std::vector<engine::Vec2> SavedCurve::points() const {
    std::vector<engine::Vec2> out;
    if (points_.empty()) return out;
    out.push_back(points_.front().position);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        const float chord = (b.position - a.position).length();
        // A chord of 12 pixels gives 3 steps. Two equal points still give one, and s starts at 1
        // because the segment's start is already in the list.
        const int steps = std::max(1, static_cast<int>(std::ceil(chord / SAMPLE_SPACING)));
        for (int s = 1; s <= steps; ++s)
            out.push_back(bezier(a.position, a.position + a.out, b.position + b.in, b.position,
                                 static_cast<float>(s) / static_cast<float>(steps)));
    }
    return out;
}

float SavedCurve::length() const {
    const std::vector<engine::Vec2> p = points();
    float l = 0.0f;
    for (std::size_t i = 1; i < p.size(); ++i) l += (p[i] - p[i - 1]).length();
    return l;
}

}  // namespace game
