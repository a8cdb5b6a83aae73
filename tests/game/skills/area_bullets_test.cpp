/*
 * Drives area bullets, time and black-hole areas, laser beams and thrown objects through a stepped
 * scene tree, checking when they strike, what they do to a foe and when they end. A test builds a
 * bullet with make, sets its fields, calls start and then advances the tree in frames of 1/60 s,
 * reading the foe's hits between runs. The tree owns the nodes, so an engine::Weak taken
 * beforehand tells whether a bullet is gone. Aim, beam length and distance factor are static
 * functions, checked with tables of cases. The last test builds the shipped bullet scenes from
 * their descriptions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/black_hole_bullet.hpp"
#include "game/skills/bullet_scenes.hpp"
#include "game/skills/fake_bullet.hpp"
#include "game/skills/laser_bullet.hpp"
#include "game/skills/scene_descriptions.hpp"
#include "game/skills/time_bullet.hpp"
#include "game/skills/wind_bullet.hpp"
#include "tests/game/skills/placement_fixture.hpp"

namespace game {
namespace {

using skills_test::Foe;

class AreaBulletTest : public skills_test::ServicesTest {
protected:
    AreaBulletTest() {
        caster = tree.root()->make_child<Status>(10.0, 100.0);
        skill = tree.root()->make_child<Skill>();
        skill->refresh_boost();
    }
    // The bullet comes back set up but not started, so a test can still change its fields before
    // it calls start. The pointer does not own the bullet and must not be used once the bullet has
    // ended.
    template <class T>
    T* make(engine::Vec2 at, float radius = 30.0f) {
        auto* b = tree.root()->make_child<T>();
        b->init(caster);
        b->skill = skill;
        b->set_shape(engine::Shape2D::circle(radius));
        b->set_position(at);
        return b;
    }
    Foe* foe(engine::Vec2 at) {
        auto* f = tree.root()->make_child<Foe>();
        f->set_position(at);
        return f;
    }
    // An "explode" animation of two frames at 10 fps: 0.2 s.
    static void give_explosion(Bullet& b) {
        auto frames = std::make_shared<engine::SpriteFrames>();
        frames->add_animation("explode", 10.0f, false);
        for (int i = 0; i < 2; ++i) frames->add_frame("explode", 1, {0, 0, 8, 8});
        // The child is named "Bullet", the same name the shipped explosion's art is found by in
        // the last test. An area with no such child ends almost at once.
        b.make_child<engine::AnimatedSprite2D>("Bullet")->set_sprite_frames(frames);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs as 20, where
        // truncation alone would run 19.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) tree.step(1.0 / 60.0);
    }
    Status* caster = nullptr;
    Skill* skill = nullptr;
};

// The checks fall at 0.1, 0.35, 0.5 and 0.8 s. The first animation ends at 0.2 s, the second
// strike comes near 0.4 s and the second animation ends near 0.6 s, so each check keeps some
// frames of distance from the event it tests.
TEST_F(AreaBulletTest, ExplodeAgainStrikesOnContactThenEverythingInsideAfterThePause) {
    Foe* f = foe({100, 100});
    skill->add_boost("explode_again", 1, true);
    auto* area = make<AreaBullet>({100, 100});
    give_explosion(*area);
    engine::Weak<AreaBullet> weak(area);
    area->start();
    EXPECT_EQ(area->active_count, 2);
    run(0.1);
    EXPECT_EQ(f->hits.size(), 1u);  // contact
    run(0.25);                      // the first animation is over; the pause runs
    EXPECT_EQ(f->hits.size(), 1u);
    run(0.15);
    EXPECT_EQ(f->hits.size(), 2u);  // struck again 0.2 s after the first animation
    ASSERT_TRUE(weak.get());
    run(0.3);
    EXPECT_FALSE(weak.get());  // ended after the second animation
    EXPECT_EQ(f->hits.size(), 2u);
}

TEST_F(AreaBulletTest, AnAreaWithoutItsArtStillEnds) {
    auto* area = make<AreaBullet>({0, 0});
    engine::Weak<AreaBullet> weak(area);
    area->start();
    // Three frames are enough: with no animation whose end could free it, the area has to end by
    // itself or it would stay in the tree.
    run(0.05);
    EXPECT_FALSE(weak.get());
}

TEST_F(AreaBulletTest, DistanceBonusFadesToOne) {
    // A time area with strength 3 against the left edge (no castle: x 0).
    struct Case {
        // The rows fit strength × (1 - d / 1000), held between 1 and the strength: 500 gives 3 ×
        // 0.5 = 1.5, 667 gives 0.999 and is raised to 1, and -50 gives no more than 3.
        double d, factor;
    } cases[] = {{0, 3.0}, {500, 1.5}, {667, 1.0}, {900, 1.0}, {-50, 3.0}};
    for (const Case& c : cases) EXPECT_NEAR(TimeBullet::distance_factor(3.0, c.d, 1000.0), c.factor, 1e-3) << c.d;
    EXPECT_DOUBLE_EQ(TimeBullet::distance_factor(1.0, 0.0, 1000.0), 1.0);

    auto* time = make<TimeBullet>({0, 0});
    time->damage_scale_by_distance = 3.0;
    EXPECT_NEAR(time->extra_scale(*foe({500, 0})), 1.5, 1e-9);
}

TEST_F(AreaBulletTest, BlackHolePullsAllButTheUnmovable) {
    Foe* light = foe({150, 100});
    Foe* heavy = foe({50, 100});
    // A resistance of 1.0 cancels the pull but not the damage, so this foe is hit as often as the
    // light one.
    heavy->knock_back_resistance = 1.0;
    auto* hole = make<BlackHoleBullet>({100, 100}, 80.0f);
    hole->free_count = -1;
    hole->drag_power = 10.0;
    hole->interval = 0.4;
    hole->last = 1.0;
    hole->start();
    run(0.1);
    EXPECT_EQ(light->hits.size(), 1u);
    EXPECT_EQ(heavy->hits.size(), 1u);
    // The clock now stands at 0.45 s, just past the first interval of 0.4 s. Two hits have landed,
    // yet the light foe has moved by a single drag_power of 10, from 150 to 140.
    run(0.35);
    EXPECT_EQ(light->hits.size(), 2u);
    EXPECT_EQ(heavy->hits.size(), 2u);
    EXPECT_NEAR(light->position().x, 140.0f, 1e-3f);
    EXPECT_FLOAT_EQ(heavy->position().x, 50.0f);
    // It opens to its full size, then closes and ends after its life.
    engine::Weak<BlackHoleBullet> weak(hole);
    run(1.2);
    EXPECT_FALSE(weak.get());
}

TEST_F(AreaBulletTest, BeamLengthIsFiniteInEveryDirection) {
    struct Case {
        engine::Vec2 from, d;
        float length;
    } cases[] = {
        {{500, 288}, {1, 0}, 500.0f},  {{500, 288}, {-1, 0}, 500.0f}, {{500, 288}, {0, 1}, 288.0f},
        {{500, 288}, {0, -1}, 288.0f}, {{900, 100}, {-1, 0}, 900.0f},
    };
    for (const Case& c : cases) {
        // The edges are x 0 and x 1000. A direction along one axis has a zero component, and
        // dividing by it would give an infinite length, hence the finite check ahead of the
        // comparison.
        const float l = LaserBullet::distance_to_edge(c.from, c.d, 0.0f, 1000.0f);
        EXPECT_TRUE(std::isfinite(l));
        EXPECT_NEAR(l, c.length, 6.0f) << c.d.x << "," << c.d.y;
    }
}

TEST_F(AreaBulletTest, BeamWindsUpThenPulsesAThirdOfItsShootTimeEach) {
    Foe* f = foe({300, 100});
    auto* beam = make<LaserBullet>({100, 100});
    beam->set_shape(engine::Shape2D::rectangle({500, 8}));
    beam->shoot_time = 1.0;
    beam->attack_amount = 3;
    // The target has to be set before start, which takes the direction from it: (300, 100) - (100,
    // 100) = (200, 0), not normalized.
    beam->target = f->body;
    engine::Weak<LaserBullet> weak(beam);
    beam->start();
    EXPECT_EQ(beam->direction, (engine::Vec2{200, 0}));
    run(0.95);
    EXPECT_TRUE(f->hits.empty());  // winding up
    // This reaches 1.2 s. The pulses come near 1.0, 1.33 and 1.66 s, so the checks at 1.2, 1.53
    // and 2.03 s see one, two and three hits.
    run(0.25);
    EXPECT_EQ(f->hits.size(), 1u);  // first pulse: contact
    run(0.33);
    EXPECT_EQ(f->hits.size(), 2u);
    ASSERT_TRUE(weak.get());
    run(0.5);
    EXPECT_EQ(f->hits.size(), 3u);
    EXPECT_FALSE(weak.get());  // 1.0 s + 3 × 0.33 s
}

TEST_F(AreaBulletTest, BeamWithoutTargetEndsAtOnce) {
    auto* beam = make<LaserBullet>({100, 100});
    engine::Weak<LaserBullet> weak(beam);
    beam->start();
    // The end is looked for after one step, since a node may leave the tree only when the frame is
    // processed.
    tree.step(1.0 / 60.0);
    EXPECT_FALSE(weak.get());
}

TEST(ThrowAim, LeadsWalkersUpToTheCap) {
    // With lead on, the walker's speed is taken off the throw's: 400 / (200 - 50) is about 2.67 s,
    // in which the walker gets to about 533. A walker coming closer shortens the flight, 400 / 250
    // = 1.6 s, and is met at 320.
    struct Case {
        double speed, facing_speed;
        bool lead;
        double duration;
        float landing;
    } cases[] = {
        {200, 0, false, 2.0, 400},        // 400 px at 200 px/s
        {200, 50, true, 400.0 / 150, 400 + 50 * 400.0f / 150},
        {200, 300, true, 4.0, 400 + 100 * 4.0f},    // capped at +100
        {200, -50, true, 400.0 / 250, 400 - 50 * 400.0f / 250},
        {80, 100, true, 5.0, 400},        // faster than the throw: lands where it stands
    };
    for (const Case& c : cases) {
        const FakeBullet::Aim a = FakeBullet::aim(0.0f, 400.0f, c.speed, c.lead, c.facing_speed);
        EXPECT_NEAR(a.duration, c.duration, 1e-6) << c.facing_speed;
        EXPECT_NEAR(a.landing_x, c.landing, 1e-3) << c.facing_speed;
    }
}

TEST_F(AreaBulletTest, ThrownObjectLandsInsideTheFieldAndReports) {
    auto* castle = tree.root()->make_child<Castle>();
    castle->left_hit_x = 50.0f;
    castle->right_hit_x = 1005.0f;
    svc().global.castle = castle;
    auto* holder = tree.root()->make_child<engine::Node2D>();
    holder->set_position({500, 300});
    auto* fake = holder->make_child<FakeBullet>();
    std::vector<engine::Vec2> landed;
    fake->explode.connect([&](engine::Vec2 at, double, double) { landed.push_back(at); });
    Foe* far = foe({2000, 300});
    fake->start();
    fake->move(1000.0, far->body, false);
    // The foe stands at 2000, far outside the field, so the target is pulled back to the field's
    // right limit as soon as move is called.
    EXPECT_FLOAT_EQ(fake->target.x, 1000.0f - 10.0f);  // right_most 1000 less 10
    run(2.0);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_NEAR(landed[0].x, 990.0f, 1.0f);
    EXPECT_NEAR(landed[0].y, 300.0f, 5.5f);

    // No enemy: it ends and reports nothing.
    auto* lost = holder->make_child<FakeBullet>();
    engine::Weak<FakeBullet> weak(lost);
    lost->explode.connect([&](engine::Vec2 at, double, double) { landed.push_back(at); });
    lost->move(100.0, nullptr, false);
    tree.step(1.0 / 60.0);
    EXPECT_FALSE(weak.get());
    // Both objects report into the same list, so a size still at 1 shows that the second one
    // stayed silent.
    EXPECT_EQ(landed.size(), 1u);
}

TEST_F(AreaBulletTest, EveryShippedKeyBuildsItsKindWithEverySetting) {
    const SceneDescriptions shipped = SceneDescriptions::load();
    // The count is fixed on purpose of the check: a bullet added to or dropped from the
    // descriptions fails here until the number is changed too.
    ASSERT_EQ(shipped.bullets().size(), 44u);
    for (const auto& [key, scene] : shipped.bullets()) {
        std::unique_ptr<engine::Node> node = BulletScenes::make_kind(scene.kind, scene.scene);
        ASSERT_NE(node, nullptr) << key << ": " << scene.kind;
        // dress has to return an empty list; any strings it does return are printed along with the
        // key.
        EXPECT_EQ(BulletScenes::dress(*node, scene), std::vector<std::string>{}) << key;
    }
    // The explosion the pool service registers is a real area now.
    std::unique_ptr<engine::Node> blast = BulletScenes::make("Explosion");
    auto* area = dynamic_cast<AreaBullet*>(blast.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->default_element, Elements::E::Fire);
    ASSERT_NE(area->find_child("Bullet"), nullptr);
    auto banana = BulletScenes::make("Banana Bullet");
    auto* drift = dynamic_cast<AreaBullet*>(banana.get());
    ASSERT_NE(drift, nullptr);
    // These values come from the shipped description and not from this test, so editing that entry
    // can break the checks.
    EXPECT_FALSE(drift->free_on_animation_over);
    EXPECT_TRUE(drift->moving);
    EXPECT_EQ(drift->type(), "enemy");
}

}  // namespace
}  // namespace game
