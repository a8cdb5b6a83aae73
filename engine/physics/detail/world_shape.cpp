/*
 * Places shapes in the world as WorldShape values and decides whether two of them meet. The
 * placing functions fill in the core and radius, then finish with set_bounds, whose box serves the
 * cheap rejection before the exact test. shapes_overlap orders a pair by core type and compares a
 * squared core distance with the squared sum of radii; two boxes go through separating axes
 * instead. Touching counts as meeting throughout. Nothing is kept between calls.
 */
#include "engine/physics/detail/world_shape.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {
namespace {

Vec2 abs2(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// Must run after the core and radius are final, since it derives lo, hi and finite from them.
void set_bounds(WorldShape& s) {
    Vec2 lo, hi;
    switch (s.core) {
        case WorldShape::Core::Point: lo = hi = s.a; break;
        case WorldShape::Core::Segment:
            lo = {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y)};
            hi = {std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
            break;
        case WorldShape::Core::Box: {
            // The corners are the centre plus or minus both half axes, so the absolute parts add
            // up: centre (10, 5) with half axes (3, 4) and (-4, 3) reaches 7 each way, giving (3,
            // -2) to (17, 12).
            Vec2 ext = abs2(s.b) + abs2(s.c);
            lo = s.a - ext;
            hi = s.a + ext;
            break;
        }
    }
    s.lo = lo - Vec2{s.radius, s.radius};
    s.hi = hi + Vec2{s.radius, s.radius};
    // Bounds that overflow to infinity clear the flag too; the physics world keeps such an area
    // inactive, and a probe with such a shape finds nothing.
    s.finite = std::isfinite(s.lo.x) && std::isfinite(s.lo.y) && std::isfinite(s.hi.x) && std::isfinite(s.hi.y);
}

float dist2_point_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.length_squared();
    // The clamp keeps the nearest point on the segment: from (0, 0) to (10, 0), point (13, 4)
    // gives t = 1.3, cut to 1, and a squared distance of 25. A zero-length segment uses t = 0, its
    // start, and avoids dividing by zero.
    float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t).distance_squared_to(p);
}

bool segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float o1 = (b - a).cross(c - a), o2 = (b - a).cross(d - a);
    float o3 = (d - c).cross(a - c), o4 = (d - c).cross(b - c);
    // Each segment's ends must lie strictly on opposite sides of the other; a zero orientation is
    // not a crossing here.
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// Touching and collinear overlaps leave an endpoint on the other segment, which the endpoint
// distances find; only proper crossings need the orientation test.
float dist2_segment_segment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    if (segments_cross(a, b, c, d)) return 0.0f;
    // Segments that do not cross are nearest at an endpoint of one of them, so four point
    // distances are enough.
    return std::min(std::min(dist2_point_segment(a, c, d), dist2_point_segment(b, c, d)),
                    std::min(dist2_point_segment(c, a, b), dist2_point_segment(d, a, b)));
}

// Boxes are parallelograms (a parent's non-uniform scale under a rotation skews them), so the
// test solves for the point's coordinates along the two half axes.
bool point_in_box(Vec2 p, const WorldShape& box) {
    float det = box.b.cross(box.c);
    if (det == 0.0f) return false;  // flat box: its edges answer
    Vec2 d = p - box.a;
    // Solves d = s * b + t * c by cross products. Dividing by det also cancels its sign, so
    // mirrored boxes work. With b = (2, 0), c = (0, 1) and d = (1, 0.5), det is 2 and s = t = 0.5:
    // inside.
    float s = d.cross(box.c) / det;
    float t = box.b.cross(d) / det;
    return std::fabs(s) <= 1.0f && std::fabs(t) <= 1.0f;
}

struct Corners {
    Vec2 p[4];
};
// The corners go round the outline, so neighbours in the array share an edge and 3 to 0 closes it.
// The edge loops below depend on this order.
Corners box_corners(const WorldShape& box) {
    return {{box.a + box.b + box.c, box.a + box.b - box.c, box.a - box.b - box.c, box.a - box.b + box.c}};
}

float dist2_point_box(Vec2 p, const WorldShape& box) {
    if (point_in_box(p, box)) return 0.0f;
    Corners k = box_corners(box);
    float best = dist2_point_segment(p, k.p[3], k.p[0]);
    for (int i = 0; i < 3; ++i) best = std::min(best, dist2_point_segment(p, k.p[i], k.p[i + 1]));
    return best;
}

float dist2_segment_box(Vec2 a, Vec2 b, const WorldShape& box) {
    // Catches a segment lying wholly inside, which crosses no edge and would otherwise get a
    // positive distance.
    if (point_in_box(a, box) || point_in_box(b, box)) return 0.0f;
    Corners k = box_corners(box);
    float best = dist2_segment_segment(a, b, k.p[3], k.p[0]);
    for (int i = 0; i < 3; ++i) best = std::min(best, dist2_segment_segment(a, b, k.p[i], k.p[i + 1]));
    return best;
}

// Separating axes: the normals of both boxes' edges.
bool boxes_overlap(const WorldShape& s, const WorldShape& t) {
    const Vec2 axes[4] = {{-s.b.y, s.b.x}, {-s.c.y, s.c.x}, {-t.b.y, t.b.x}, {-t.c.y, t.c.x}};
    Vec2 d = t.a - s.a;
    for (Vec2 n : axes) {
        // The normals need no unit length, because both sides of the comparison scale with n. Two
        // boxes with half axes (2, 0) and (0, 1), centres 5 apart along x, give 5 > 2 + 2 on the
        // axis (-1, 0): separated.
        float rs = std::fabs(s.b.dot(n)) + std::fabs(s.c.dot(n));
        float rt = std::fabs(t.b.dot(n)) + std::fabs(t.c.dot(n));
        if (std::fabs(d.dot(n)) > rs + rt) return false;
    }
    return true;
}

// A circle stays a circle under uneven scale, taking the longer axis: radius 5 with axis lengths 2
// and 3 becomes 15.
float max_scale(const Transform2D& xf) { return std::max(xf.x.length(), xf.y.length()); }

}  // namespace

WorldShape place_point(Vec2 p, float radius) {
    WorldShape s;
    s.core = WorldShape::Core::Point;
    s.a = p;
    // Without the floor, squaring in shapes_overlap would let a radius of -3 reach as far as 3.
    s.radius = std::max(0.0f, radius);
    set_bounds(s);
    return s;
}

WorldShape place_shape(const Shape2D& shape, const Transform2D& xf) {
    WorldShape s;
    switch (shape.kind()) {
        case ShapeKind::Circle:
            s.core = WorldShape::Core::Point;
            s.a = xf.origin;
            s.radius = shape.radius() * max_scale(xf);
            break;
        case ShapeKind::Capsule: {
            // Distance from the centre to each cap's centre: height 20 and radius 4 give 6, and 6
            // + 4 is half the height again.
            float half = shape.height() * 0.5f - shape.radius();
            s.core = WorldShape::Core::Segment;
            s.a = xf.xform({0.0f, -half});
            s.b = xf.xform({0.0f, half});
            s.radius = shape.radius() * max_scale(xf);
            break;
        }
        case ShapeKind::Segment:
            s.core = WorldShape::Core::Segment;
            s.a = xf.xform(shape.a());
            s.b = xf.xform(shape.b());
            break;
        case ShapeKind::Rectangle:
            s.core = WorldShape::Core::Box;
            s.a = xf.origin;
            s.b = xf.x * shape.half_extents().x;
            s.c = xf.y * shape.half_extents().y;
            break;
    }
    set_bounds(s);
    return s;
}

void move_shape(WorldShape& s, const Shape2D& shape, const Transform2D& xf) {
    switch (shape.kind()) {
        case ShapeKind::Circle:
        // The radius or half axes stay from the last placing, so the caller must first check that
        // the shape and the transform's axes are unchanged, as place_areas does.
        case ShapeKind::Rectangle: s.a = xf.origin; break;
        case ShapeKind::Capsule: {
            float half = shape.height() * 0.5f - shape.radius();
            s.a = xf.xform({0.0f, -half});
            s.b = xf.xform({0.0f, half});
            break;
        }
        case ShapeKind::Segment:
            s.a = xf.xform(shape.a());
            s.b = xf.xform(shape.b());
            break;
    }
    // The grids bucket areas by these bounds, so they must follow every move.
    set_bounds(s);
}

bool shapes_overlap(const WorldShape& s0, const WorldShape& t0) {
    const WorldShape* s = &s0;
    const WorldShape* t = &t0;
    // Relies on the enum order Point, Segment, Box: afterwards s never has the later core, and
    // each mixed pair needs only one case. Only the pointers swap.
    if (s->core > t->core) std::swap(s, t);
    float r = s->radius + t->radius;
    // Comparing squares spares a square root: radii 3 and 2 with centres 5 apart give 25 <= 25, a
    // touch.
    float r2 = r * r;
    using Core = WorldShape::Core;
    switch (s->core) {
        case Core::Point:
            switch (t->core) {
                case Core::Point: return s->a.distance_squared_to(t->a) <= r2;
                case Core::Segment: return dist2_point_segment(s->a, t->a, t->b) <= r2;
                case Core::Box: return dist2_point_box(s->a, *t) <= r2;
            }
            break;
        case Core::Segment:
            if (t->core == Core::Segment) return dist2_segment_segment(s->a, s->b, t->a, t->b) <= r2;
            return dist2_segment_box(s->a, s->b, *t) <= r2;
        // Placed rectangles have radius zero, so r2 plays no part here.
        case Core::Box: return boxes_overlap(*s, *t);
    }
    return false;
}

}  // namespace engine::detail
