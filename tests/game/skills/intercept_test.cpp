#include <gtest/gtest.h>

#include <cmath>

#include "game/skills/bullet_skill.hpp"
#include "game/skills/single_bullet.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game {
namespace {

class InterceptTest : public character_test::CharacterTest {
protected:
    InterceptTest() {
        walker = fighter("enemy", {700, 300});
        start(walker);
        walker->moveable = true;
        walker->standby = false;
        walker->waiting = false;
    }
    engine::Vec2 aim_from(engine::Vec2 at) {
        auto* b = tree.root()->make_child<SingleBullet>();
        b->set_global_position(at);
        b->speed = 400.0;
        b->direction = {0.0f, 1.0f};  // the unled aim, kept when no lead applies
        BulletSkill::predict(*b, *walker);
        return b->direction;
    }
    Character* walker = nullptr;
};

TEST_F(InterceptTest, LeadMeetsAWalkerAndOnlyWhereItCan) {
    ASSERT_TRUE(walker->moving());
    const engine::Vec2 target = walker->real_global_position();
    // At the same height: straight along the line.
    EXPECT_EQ(aim_from({300, target.y}), (engine::Vec2{1.0f, 0.0f}));
    // Closer than 70 px across: no lead.
    EXPECT_EQ(aim_from({target.x - 60.0f, target.y - 200.0f}), (engine::Vec2{0.0f, 1.0f}));
    // A lead: the bullet and the walker (coming toward the shooter) reach the same x together.
    const engine::Vec2 from{300.0f, target.y - 200.0f};
    const engine::Vec2 dir = aim_from(from);
    EXPECT_NEAR(dir.length(), 400.0, 1e-2);
    const double t = 200.0 / dir.y;
    EXPECT_NEAR(from.x + dir.x * t, target.x - walker->current_speed() * t, 1e-2);
    // Standing still: no lead.
    walker->moveable = false;
    EXPECT_EQ(aim_from(from), (engine::Vec2{0.0f, 1.0f}));
}

}  // namespace
}  // namespace game
