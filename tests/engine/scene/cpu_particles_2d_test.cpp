/*
 * Runs CPUParticles2D emitters by calling advance() directly, without a scene tree, and inspects
 * the particle list, the active count, the finished signal and the draw list. Settings go in
 * before time passes. Where exact numbers matter, gravity is set to zero so that births, damping
 * and curves can be worked out by hand.
 */
#include "engine/scene/cpu_particles_2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The seed and the settings are in place before restart(), so two calls with equal arguments begin
// alike; 90 frames make 1.5 s.
std::vector<CPUParticles2D::Particle> simulate(std::uint64_t seed, int frames) {
    CPUParticles2D p;
    p.set_seed(seed);
    p.set_amount(16);
    p.emission().velocity_min = 20;
    p.emission().velocity_max = 80;
    p.emission().spread_degrees = 180;
    p.emission().shape = CPUParticles2D::Shape::Circle;
    p.emission().radius = 5;
    p.restart();
    for (int i = 0; i < frames; ++i) p.advance(1.0 / 60);
    return p.particles();
}

// Compares without a tolerance, since one seed has to repeat the very same arithmetic. The lists
// are matched index by index, so the order of particles counts too.
bool same(const std::vector<CPUParticles2D::Particle>& a, const std::vector<CPUParticles2D::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].active != b[i].active || !(a[i].position == b[i].position) || a[i].age != b[i].age) return false;
    return true;
}

}  // namespace

TEST(CPUParticles2D, SameSeedGivesTheSameParticles) {
    const auto a = simulate(42, 90);
    EXPECT_TRUE(same(a, simulate(42, 90)));
    EXPECT_FALSE(same(a, simulate(43, 90)));
}

TEST(CPUParticles2D, ParticlesAreBornOverTheCycleAndReborn) {
    CPUParticles2D p;
    p.set_amount(4);
    p.set_lifetime(1.0);
    p.emission().gravity = {};
    p.advance(0.125);
    // Four particles over a 1 s lifetime are born at 0, 0.25, 0.5 and 0.75 s. At 0.125 s one is
    // out, at 0.625 s three.
    EXPECT_EQ(p.active_count(), 1);  // one every 0.25 s
    p.advance(0.5);
    EXPECT_EQ(p.active_count(), 3);
    for (int i = 0; i < 100; ++i) p.advance(0.05);
    EXPECT_EQ(p.active_count(), 4);  // a steady emitter keeps all alive
    p.set_emitting(false);
    int finished = 0;
    p.finished.connect([&] { ++finished; });
    // 2 s is twice the lifetime, enough for the last particle to die after emission stopped.
    for (int i = 0; i < 40; ++i) p.advance(0.05);
    EXPECT_EQ(p.active_count(), 0);
    EXPECT_EQ(finished, 1);
}

TEST(CPUParticles2D, OneShotBurstFinishesOnce) {
    CPUParticles2D p;
    p.set_amount(10);
    p.set_lifetime(0.5);
    p.set_one_shot(true);
    // Spreads the births over no time at all: the ten particles appear in the first step, and the
    // emitter is already off while they still live.
    p.set_explosiveness(1.0f);
    int finished = 0;
    p.finished.connect([&] { ++finished; });
    p.advance(0.1);
    EXPECT_EQ(p.active_count(), 10);
    EXPECT_FALSE(p.is_emitting());
    for (int i = 0; i < 10; ++i) p.advance(0.1);
    EXPECT_EQ(p.active_count(), 0);
    EXPECT_EQ(finished, 1);
    p.set_emitting(true);  // fires again
    p.advance(0.1);
    EXPECT_EQ(p.active_count(), 10);
}

TEST(CPUParticles2D, EmissionShapesBoundTheBirthPlaces) {
    struct Case {
        CPUParticles2D::Shape shape;
        float radius;
        Vec2 extents;
    };
    const Case cases[] = {
        {CPUParticles2D::Shape::Point, 0, {}},
        {CPUParticles2D::Shape::Circle, 10, {}},
        {CPUParticles2D::Shape::Rect, 0, {30, 4}},
    };
    for (const auto& c : cases) {
        CPUParticles2D p;
        p.set_amount(200);
        p.set_explosiveness(1.0f);
        p.emission() = {};
        p.emission().gravity = {};
        p.emission().shape = c.shape;
        p.emission().radius = c.radius;
        p.emission().extents = c.extents;
        p.restart();
        // After a single millisecond and without gravity, the positions are still close to the
        // birth places.
        p.advance(0.001);
        float max_x = 0;
        for (const auto& q : p.particles()) {
            ASSERT_TRUE(q.active);
            if (c.shape == CPUParticles2D::Shape::Circle) {
                EXPECT_LE(q.position.length(), c.radius + 1e-3f);
            } else {
                // Point comes through here as well; its extents are zero, so its particles have to
                // sit at the origin.
                EXPECT_LE(std::fabs(q.position.x), c.extents.x + 1e-3f);
                EXPECT_LE(std::fabs(q.position.y), c.extents.y + 1e-3f);
            }
            // The bounds alone would also hold if each particle were born at the centre, so the
            // farthest of the 200 is kept and must pass 20 of 30 units for Rect and 7 of 10 for
            // Circle.
            max_x = std::max(max_x, std::fabs(q.position.x));
        }
        // The area is used, not just its centre.
        if (c.shape == CPUParticles2D::Shape::Rect) {
            EXPECT_GT(max_x, 20.0f);
        } else if (c.shape == CPUParticles2D::Shape::Circle) {
            EXPECT_GT(max_x, 7.0f);
        }
    }
}

TEST(CPUParticles2D, MotionFollowsDirectionSpreadGravityAndDamping) {
    CPUParticles2D p;
    p.set_amount(1);
    p.set_lifetime(10);
    p.emission().direction = {0, -1};
    p.emission().spread_degrees = 0;
    p.emission().velocity_min = p.emission().velocity_max = 100;
    p.emission().gravity = {0, 0};
    p.emission().damping = 50;
    p.advance(0.5);  // born at 0: 0.5 s of flight in one step
    const auto& q = p.particles()[0];
    // Damping takes 50 × 0.5 = 25 off the speed of 100, and y is negative along the direction (0,
    // -1). At a mean speed of 87.5 the flight is about 44 long, well beyond the 30 asked for
    // below.
    EXPECT_NEAR(q.velocity.y, -75.0f, 1e-3f);
    EXPECT_NEAR(q.velocity.x, 0.0f, 1e-3f);
    EXPECT_LT(q.position.y, -30.0f);
}

TEST(CPUParticles2D, DrawsLifeRampedColourAndScale) {
    CPUParticles2D p;
    p.set_amount(1);
    p.set_lifetime(1.0);
    p.emission().gravity = {};
    p.emission().circle_radius = 4;
    p.emission().scale_curve = Curve{{0, 1}, {1, 0}};
    p.emission().color_ramp = Gradient{{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}};
    // Half of the life: the curve gives 0.5, so radius 4 × 0.5 = 2, and the ramp has brought green
    // and alpha from 1 down to 0.5.
    p.advance(0.5);
    const DrawList& list = p.draw_cache();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, DrawKind::Circle);
    EXPECT_NEAR(list.items[0].radius, 2.0f, 1e-4f);
    EXPECT_NEAR(list.items[0].color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(list.items[0].color.a, 0.5f, 1e-4f);
}
