#pragma once
#include "engine/math/transform2d.hpp"
#include "engine/physics/shape2d.hpp"

namespace engine::detail {

// A shape placed in the world, reduced to a core (a point, a segment or a parallelogram) swollen
// by a radius: circles are points, capsules segments, rectangles boxes of radius zero. Two
// shapes overlap when their cores are no further apart than the sum of their radii.
struct WorldShape {
    enum class Core : std::uint8_t { Point, Segment, Box };
    Core core = Core::Point;
    Vec2 a;  // the point, the segment's start or the box's centre
    Vec2 b;  // the segment's end or the box's first half axis
    Vec2 c;  // the box's second half axis
    float radius = 0.0f;
    Vec2 lo;  // world bounds
    Vec2 hi;
    bool finite = true;  // false when a transform or size held NaN or infinity
};

WorldShape place_shape(const Shape2D& shape, const Transform2D& xf);
// Places `s`, last placed from `shape` under a transform with the same axes as `xf`, at xf's
// origin: the same result as place_shape, without working out the radius and axes again.
void move_shape(WorldShape& s, const Shape2D& shape, const Transform2D& xf);
WorldShape place_point(Vec2 p, float radius);
bool shapes_overlap(const WorldShape& s, const WorldShape& t);

inline bool bounds_overlap(const WorldShape& s, const WorldShape& t) {
    return s.lo.x <= t.hi.x && t.lo.x <= s.hi.x && s.lo.y <= t.hi.y && t.lo.y <= s.hi.y;
}

}  // namespace engine::detail
