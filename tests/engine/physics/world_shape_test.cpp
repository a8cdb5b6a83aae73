#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/detail/world_shape.hpp"

using namespace engine;
using detail::WorldShape;

namespace {

// Field by field, bit for bit: a moved shape must be the very shape placing it anew gives.
void expect_same(const WorldShape& got, const WorldShape& want, const char* what) {
    EXPECT_EQ(got.core, want.core) << what;
    const float g[] = {got.a.x, got.a.y, got.b.x, got.b.y, got.c.x, got.c.y, got.radius, got.lo.x, got.lo.y, got.hi.x, got.hi.y};
    const float w[] = {want.a.x, want.a.y, want.b.x, want.b.y, want.c.x, want.c.y, want.radius, want.lo.x, want.lo.y, want.hi.x, want.hi.y};
    EXPECT_EQ(std::memcmp(g, w, sizeof g), 0) << what;
    EXPECT_EQ(got.finite, want.finite) << what;
}

}  // namespace

TEST(WorldShape, MovingAShapeGivesWhatPlacingItAtTheNewOriginGives) {
    const std::vector<std::pair<const char*, std::shared_ptr<Shape2D>>> shapes = {
        {"circle", Shape2D::circle(6)},
        {"rectangle", Shape2D::rectangle({10, 3.5f})},
        {"capsule", Shape2D::capsule(5, 31)},
        {"segment", Shape2D::segment({-7, 1.25f}, {9, -3})},
    };
    // Turned, skewed by a non-uniform scale, and far from the origin where rounding shows.
    const Transform2D axes[] = {Transform2D::make(0, {}), Transform2D::make(0.7f, {}, {1.5f, 0.4f}),
                                Transform2D::make(-2.9f, {}, {3, 3})};
    const Vec2 from[] = {{0, 0}, {123.4f, -56.7f}, {1.0e6f, 3.3e5f}};
    const Vec2 by[] = {{6.6666665f, 0}, {-0.1f, 13.37f}, {250, -250}};
    for (const auto& [name, shape] : shapes)
        for (Transform2D xf : axes)
            for (std::size_t k = 0; k < std::size(from); ++k) {
                xf.origin = from[k];
                WorldShape moved = detail::place_shape(*shape, xf);
                xf.origin = from[k] + by[k];
                detail::move_shape(moved, *shape, xf);
                expect_same(moved, detail::place_shape(*shape, xf), name);
            }
    // Moved to a point that is not finite, it is no longer finite, as a new placing says.
    auto circle = Shape2D::circle(4);
    WorldShape s = detail::place_shape(*circle, Transform2D::translation({1, 2}));
    detail::move_shape(s, *circle, Transform2D::translation({INFINITY, 2}));
    EXPECT_FALSE(s.finite);
}
