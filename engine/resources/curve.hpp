#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// A piecewise-linear curve over 0..1 (particle scale over life and the like). No points: 1.
class Curve {
public:
    struct Point {
        float offset;
        float value;
    };
    Curve() = default;
    Curve(std::initializer_list<Point> points);

    void add_point(float offset, float value);  // kept sorted by offset
    void clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }
    bool empty() const { return points_.empty(); }
    // Outside the first and last point the curve stays flat.
    float sample(float offset) const;

private:
    std::vector<Point> points_;
};

}  // namespace engine
