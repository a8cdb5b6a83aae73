/*
 * Keeps points ordered by offset on insertion, so sampling can find the surrounding pair by binary
 * search.
 */
#include "engine/resources/curve.hpp"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<Point> points) {
    for (const Point& p : points) add_point(p.offset, p.value);
}

void Curve::add_point(float offset, float value) {
    // A point with an existing offset goes after its equals, which allows a step in the curve.
    auto at = std::upper_bound(points_.begin(), points_.end(), offset,
                               [](float o, const Point& p) { return o < p.offset; });
    points_.insert(at, Point{offset, value});
}

float Curve::sample(float offset) const {
    if (points_.empty()) return 1.0f;
    if (offset <= points_.front().offset) return points_.front().value;
    if (offset >= points_.back().offset) return points_.back().value;
    auto hi = std::upper_bound(points_.begin(), points_.end(), offset,
                               [](float o, const Point& p) { return o < p.offset; });
    // The two early returns guarantee a point on either side, so hi is neither begin nor end.
    auto lo = hi - 1;
    const float span = hi->offset - lo->offset;
    const float t = span > 0 ? (offset - lo->offset) / span : 0.0f;
    return lo->value + (hi->value - lo->value) * t;
}

}  // namespace engine
