/*
 * Checks the overlap test between pairs of shapes and the limits and bounds of single shapes, with
 * cases small enough to work out by hand. Each overlap case places two shapes by their own
 * transforms and states the answer, with distances chosen just inside or just outside the limit.
 * The other tests cover sizes that are negative, NaN or zero, and the local bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/shape2d.hpp"

using namespace engine;

namespace {

constexpr float kQuarterTurn = 1.5707963267948966f;
constexpr float kEighthTurn = 0.7853981633974483f;

// Puts the position first and lets rotation and scale default to none, while Transform2D::make
// takes the rotation first.
Transform2D at(float x, float y, float rotation = 0.0f, Vec2 scale = {1, 1}) {
    return Transform2D::make(rotation, {x, y}, scale);
}

// One row of the table: two shapes, each with its own transform, and the answer expected in either
// order. The name is printed when the row fails.
struct PairCase {
    std::string name;
    std::shared_ptr<Shape2D> a;
    Transform2D a_xf;
    std::shared_ptr<Shape2D> b;
    Transform2D b_xf;
    bool overlap;
};

// A parent scaled (2, 1) over a child turned by an eighth: the unit square becomes a rhombus
// with corners (±2.83, 0) and (0, ±1.41).
Transform2D skewed() { return at(0, 0, 0, {2, 1}) * at(0, 0, kEighthTurn); }

}  // namespace

TEST(Shape2DOverlap, EveryPairOfKinds) {
    auto circle1 = Shape2D::circle(1);
    auto small = Shape2D::circle(0.2f);
    auto square = Shape2D::rectangle({1, 1});
    auto capsule = Shape2D::capsule(1, 4);  // spine from y = -1 to 1
    // Many rows would fail if only bounds were compared. A unit circle at (1.8, 1.8) is 0.8 from
    // the square's corner on each axis, but 1.13 along the diagonal, so it misses. For the
    // rhombus, |x| / 2.83 + |y| / 1.41 must not exceed 1: (1.5, 0.9) gives about 1.17 and is out,
    // (2.0, 0.3) gives about 0.92 and is in. By the capsule's end, (0.9, 2.3) is 1.58 from the
    // spine's tip at (0, 1), more than the radii's sum of 1.5.
    const std::vector<PairCase> cases = {
        {"circles apart", circle1, at(0, 0), circle1, at(2.1f, 0), false},
        {"circles overlapping", circle1, at(0, 0), circle1, at(1.9f, 0), true},
        {"scaled circle reaches further", circle1, at(0, 0, 0, {2, 2}), circle1, at(2.9f, 0), true},
        {"circle off a square's corner", square, at(0, 0), circle1, at(1.8f, 1.8f), false},
        {"circle at a square's side", square, at(0, 0), circle1, at(1.9f, 0), true},
        {"circle inside a rectangle", Shape2D::rectangle({5, 5}), at(0, 0), circle1, at(0, 0), true},
        {"rectangle inside a circle", square, at(0, 0), Shape2D::circle(10), at(0, 0), true},
        {"turned square misses where its corner was", square, at(0, 0, kEighthTurn), small, at(0.9f, 0.9f), false},
        {"turned square reaches with its tip", square, at(0, 0, kEighthTurn), small, at(1.55f, 0), true},
        {"squares apart on a diagonal", square, at(0, 0), square, at(2.2f, 2.2f, kEighthTurn), false},
        {"square against a turned square's tip", square, at(0, 0), square, at(2.0f, 0, kEighthTurn), true},
        {"rectangle inside a rectangle", Shape2D::rectangle({4, 4}), at(0, 0), square, at(0.5f, 0.5f, 0.3f), true},
        {"skewed box misses near its edge", square, skewed(), Shape2D::circle(0.05f), at(1.5f, 0.9f), false},
        {"skewed box holds a point its bounds hold", square, skewed(), Shape2D::circle(0.05f), at(2.0f, 0.3f), true},
        {"segment through a square", square, at(0, 0), Shape2D::segment({-3, 0}, {3, 0}), at(0, 0), true},
        {"segment inside a square", square, at(0, 0), Shape2D::segment({-0.5f, 0}, {0.5f, 0}), at(0, 0), true},
        {"segment beside a turned square", square, at(0, 0, kEighthTurn), Shape2D::segment({0.9f, 0.9f}, {2, 0.9f}),
         at(0, 0), false},
        {"segment placed by its transform", square, at(0, 0), Shape2D::segment({0, 0}, {1, 0}), at(1.5f, 0, 3.0f), true},
        {"segments crossing", Shape2D::segment({-1, -1}, {1, 1}), at(0, 0), Shape2D::segment({-1, 1}, {1, -1}),
         at(0, 0), true},
        {"segments parallel", Shape2D::segment({0, 0}, {2, 0}), at(0, 0), Shape2D::segment({0, 0.1f}, {2, 0.1f}),
         at(0, 0), false},
        {"segments collinear and overlapping", Shape2D::segment({0, 0}, {2, 0}), at(0, 0),
         Shape2D::segment({1, 0}, {3, 0}), at(0, 0), true},
        {"segment ending on another", Shape2D::segment({0, 0}, {2, 0}), at(0, 0), Shape2D::segment({1, 0}, {1, 1}),
         at(0, 0), true},
        {"segments just missing", Shape2D::segment({0, 0}, {2, 0}), at(0, 0), Shape2D::segment({1, 0.01f}, {1, 1}),
         at(0, 0), false},
        {"circle by a capsule's side", capsule, at(0, 0), Shape2D::circle(0.5f), at(1.4f, 0.8f), true},
        {"circle off a capsule's rounded end", capsule, at(0, 0), Shape2D::circle(0.5f), at(0.9f, 2.3f), false},
        {"capsules side by side", capsule, at(0, 0), capsule, at(1.9f, 0), true},
        {"turned capsule across a capsule's end", capsule, at(0, 0), capsule, at(0, 2.5f, kQuarterTurn), true},
        {"segment within a capsule's radius", capsule, at(0, 0), Shape2D::segment({0.8f, -5}, {0.8f, 5}), at(0, 0),
         true},
        {"segment outside a capsule's radius", capsule, at(0, 0), Shape2D::segment({1.2f, -5}, {1.2f, 5}), at(0, 0),
         false},
        {"turned capsule against a turned square", capsule, at(0, 0, kQuarterTurn), square, at(3.0f, 0, kEighthTurn),
         true},
        {"capsule short of a square", capsule, at(0, 0), square, at(2.1f, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shape2D::overlaps(*c.a, c.a_xf, *c.b, c.b_xf), c.overlap) << c.name;
        // Swapping the arguments must not change the answer, so each row also covers its pair of
        // kinds the other way round.
        EXPECT_EQ(Shape2D::overlaps(*c.b, c.b_xf, *c.a, c.a_xf), c.overlap) << c.name << " (swapped)";
    }
}

// Bad sizes become 0, both when a shape is made and in a later setter call. For a rectangle each
// axis is treated by itself.
TEST(Shape2D, SizesNeverGoNegativeOrNaN) {
    auto c = Shape2D::circle(-3);
    EXPECT_EQ(c->radius(), 0.0f);
    c->set_radius(NAN);
    EXPECT_EQ(c->radius(), 0.0f);
    auto r = Shape2D::rectangle({-1, NAN});
    EXPECT_EQ(r->half_extents(), (Vec2{0, 0}));
    // A capsule shorter than its two caps is a circle.
    auto cap = Shape2D::capsule(2, 1);
    // Radius 2 needs a height of at least 4, so the 1 asked for is raised and the spine shrinks to
    // a point. A circle of radius 0.1 then touches up to y = 2.1: 2.05 is in and 2.2 is out.
    EXPECT_EQ(cap->height(), 4.0f);
    EXPECT_TRUE(Shape2D::overlaps(*cap, at(0, 0), *Shape2D::circle(0.1f), at(0, 2.05f)));
    EXPECT_FALSE(Shape2D::overlaps(*cap, at(0, 0), *Shape2D::circle(0.1f), at(0, 2.2f)));
}

// Touching counts as overlap, so shapes without any area can still be hit. A point on the flat
// rectangle's line meets it, while one 0.1 above does not.
TEST(Shape2D, ZeroSizedShapesStillMeetWhatCoversThem) {
    auto point = Shape2D::circle(0);
    auto flat = Shape2D::rectangle({1, 0});  // a segment in disguise
    EXPECT_TRUE(Shape2D::overlaps(*point, at(0.5f, 0), *flat, at(0, 0)));
    EXPECT_TRUE(Shape2D::overlaps(*Shape2D::segment({0.5f, -1}, {0.5f, 1}), at(0, 0), *flat, at(0, 0)));
    EXPECT_FALSE(Shape2D::overlaps(*point, at(0.5f, 0.1f), *flat, at(0, 0)));
    // A scale of zero shrinks the unit circle to its centre, which still meets a point at the same
    // place.
    EXPECT_TRUE(Shape2D::overlaps(*point, at(2, 2), *Shape2D::circle(1), at(2, 2, 0, {0, 0})));
}

// Rect2 takes the corner and then the size. A capsule's height includes its caps, so 6 gives y
// from -3 to 3. The segment's ends are given in falling order, yet the corner must be the smaller
// x and y, with a size that stays positive: (-1, 1) and 3 by 4.
TEST(Shape2D, LocalBoundsHoldTheShape) {
    EXPECT_EQ(Shape2D::circle(2)->local_bounds(), Rect2(-2, -2, 4, 4));
    EXPECT_EQ(Shape2D::rectangle({3, 1})->local_bounds(), Rect2(-3, -1, 6, 2));
    EXPECT_EQ(Shape2D::capsule(1, 6)->local_bounds(), Rect2(-1, -3, 2, 6));
    EXPECT_EQ(Shape2D::segment({2, 5}, {-1, 1})->local_bounds(), Rect2(-1, 1, 3, 4));
}
