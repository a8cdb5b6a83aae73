// The bouncing-bullet scene of the developers, run headless: an ice bullet between the field's
// four walls, set to bounce at most five times, flying toward (1, 1).
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/oval.hpp"
#include "game/combat/status.hpp"
#include "game/combat/wall.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullet_scenes.hpp"
#include "game/skills/bullets.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

class BulletSceneTest : public skills_test::ServicesTest {};

TEST_F(BulletSceneTest, IceBulletBouncesFiveTimesThenStops) {
    for (engine::Vec2 d : {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}})
        tree.root()->make_child<Wall>(d);
    auto* caster = tree.root()->make_child<Status>(10.0, 100.0);
    std::unique_ptr<engine::Node> made = BulletScenes::make(Bullets::ICE);
    auto* typed = dynamic_cast<Bullet*>(made.get());
    ASSERT_NE(typed, nullptr);
    made.release();
    Bullet* ice = tree.root()->add(std::unique_ptr<Bullet>(typed));
    engine::Weak<Bullet> weak(ice);
    ice->init(caster);
    ice->set_position({300.0f, 288.0f});
    ice->direction = engine::Vec2{1.0f, 1.0f}.normalized();
    ice->speed = 900.0;
    ice->bounce = true;
    ice->bounce_max = 5;
    ice->auto_free = true;
    ice->start();

    int last_count = 0, changes = 0;
    for (int f = 0; f < 60 * 20 && weak.valid() && !ice->reach_wall; ++f) {
        tree.step(1.0 / 60.0);
        if (!weak.valid()) break;
        if (ice->bounce_count != last_count) {
            ++changes;
            last_count = ice->bounce_count;
        }
    }
    EXPECT_EQ(last_count, 5);
    EXPECT_EQ(changes, 5) << "one bounce per wall contact";
    // The sixth wall ends it.
    for (int f = 0; f < 60 && weak.valid(); ++f) tree.step(1.0 / 60.0);
    EXPECT_FALSE(weak.valid() && !ice->reach_wall);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A thrown projectile casts its shadow on the ground while it flies.
TEST(ThrownBulletScene, ThrownProjectilesCarryAGroundShadow) {
    for (const char* key : {"Fake Bullet", "Bomb", "Gift Box"}) {
        SCOPED_TRACE(key);
        std::unique_ptr<engine::Node> node = BulletScenes::make(key);
        ASSERT_NE(node, nullptr);
        EXPECT_NE(dynamic_cast<Oval*>(node->find_child("Oval")), nullptr);
    }
}

}  // namespace
}  // namespace game
