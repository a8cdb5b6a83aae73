/*
 * Checks how a volley skill spreads, aims and limits its bullets by reading the bullets
 * themselves, not the damage they do. The fixture joins a fighter, its stat block and a started
 * skill to a bullet pool and a holder node. Foes placed by a test enter both the scene tree and
 * the fighter's list. A shoot_once() call then fires a volley, config_bullet() notes the bullets
 * in the order they are set up, and the test reads them before any frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/skills/bullet_skill.hpp"
#include "game/skills/single_bullet.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

constexpr std::string_view kKey = "Test Volley Bullet";
constexpr double kDegree = std::numbers::pi / 180.0;

class Foe : public Hitable {
public:
    Foe() {
        body = make_child<HitRange>();
        body->set_type("enemy");
        body->set_shape(engine::Shape2D::circle(10.0f));
    }
    HitRange* body = nullptr;
};

// A volley skill firing plain flying bullets of a test pool; notes every bullet it starts.
class VolleySkill : public BulletSkill {
public:
    std::vector<Bullet*> fired;
    std::vector<std::string> scenes() const override { return {std::string(kKey)}; }
    void shoot_once() { do_shoot(); }
    void config_bullet(Bullet& b) override {
        // A pooled bullet can be handed out again at the same address, so the search keeps each
        // pointer once and fired.size() counts distinct bullets.
        if (std::find(fired.begin(), fired.end(), &b) == fired.end()) fired.push_back(&b);
    }
};

// A fighter whose stat block its skills carry.
class Owner : public skills_test::StubFighter {
public:
    Status* block = nullptr;
    Status* skill_status() const override { return block; }
};

class BulletSkillTest : public skills_test::ServicesTest {
protected:
    BulletSkillTest() {
        svc().pool.register_pool(kKey, [] { return std::make_unique<SingleBullet>(); }, 2000, true);
        misc = tree.root()->make_child<engine::Node2D>("Misc");
        svc().global.misc_holder = misc;
        fighter = tree.root()->make_child<Owner>();
        block = fighter->make_child<Status>(10.0, 100.0);
        // skill_status() returns null until this line, so the block is handed over before the
        // skill starts and refreshes its boosts.
        fighter->block = block;
        skill = fighter->make_child<VolleySkill>();
        skill->start(*fighter);
        skill->refresh_boost();
    }
    Foe* foe(engine::Vec2 at) {
        auto* f = tree.root()->make_child<Foe>();
        f->set_position(at);
        fighter->foes.push_back(f->body);
        return f;
    }
    // The remainder wraps the difference into -180 to 180 degrees: going from 179 to -179 degrees
    // gives 2, not -358.
    static double angle_between(engine::Vec2 a, engine::Vec2 b) { return std::remainder(b.angle() - a.angle(), 2 * std::numbers::pi); }

    engine::Node2D* misc = nullptr;
    Owner* fighter = nullptr;
    Status* block = nullptr;
    VolleySkill* skill = nullptr;
};

TEST_F(BulletSkillTest, AnglesOfVolleysAndSplits) {
    // Odd indices turn to the negative side and even ones to the positive, 5 degrees further per
    // pair: index 3 gives -10 and index 4 gives 10.
    const std::vector<double> volley = {0, -5, 5, -10, 10, -15};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(BulletSkill::volley_angle(i) / kDegree, volley[static_cast<std::size_t>(i)], 1e-9) << i;
    // Split angles lie 10 degrees apart and are centred on the line: child 0 of 3 sits at (0 - 1)
    // * 10 = -10, child 0 of 2 at (0 - 0.5) * 10 = -5.
    EXPECT_NEAR(BulletSkill::split_angle(0, 3) / kDegree, -10.0, 1e-9);
    EXPECT_NEAR(BulletSkill::split_angle(1, 3) / kDegree, 0.0, 1e-9);
    EXPECT_NEAR(BulletSkill::split_angle(2, 3) / kDegree, 10.0, 1e-9);
    EXPECT_NEAR(BulletSkill::split_angle(0, 2) / kDegree, -5.0, 1e-9);
    EXPECT_NEAR(BulletSkill::split_angle(1, 2) / kDegree, 5.0, 1e-9);
}

TEST_F(BulletSkillTest, FiveBulletsFanAroundTheLineToOneEnemy) {
    foe({300, 0});
    skill->count = 5;
    skill->shoot_once();
    ASSERT_EQ(skill->fired.size(), 5u);
    const std::vector<double> expected = {0, -5, 5, -10, 10};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(angle_between({1, 0}, skill->fired[i]->direction) / kDegree, expected[i], 1e-4) << i;
}

TEST_F(BulletSkillTest, AimingSendsLaterPassesSideways) {
    foe({300, 0});
    foe({300, 100});
    skill->count = 4;
    skill->add_boost("aiming", 1, true);
    skill->shoot_once();
    ASSERT_EQ(skill->fired.size(), 4u);
    const auto& f = skill->fired;
    // Four bullets over two enemies make two passes: bullets 0 and 1 take one enemy each, 2 and 3
    // repeat them in that order. Which enemy comes first is left open.
    EXPECT_NE(f[0]->target.get(), f[1]->target.get());
    EXPECT_EQ(f[2]->target.get(), f[0]->target.get());
    EXPECT_EQ(f[3]->target.get(), f[1]->target.get());
    EXPECT_FLOAT_EQ(f[0]->global_position().distance_to({0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(f[1]->global_position().distance_to({0, 0}), 0.0f);
    // The second pass starts 10 px away from the fighter. Only the distance is checked, not the
    // side.
    EXPECT_NEAR(f[2]->global_position().distance_to({0, 0}), 10.0f, 1e-4);
    EXPECT_NEAR(f[3]->global_position().distance_to({0, 0}), 10.0f, 1e-4);
    // Enemies standing still get no lead: straight at them.
    const engine::Vec2 to0 = f[0]->target.get()->owner()->real_global_position();
    EXPECT_NEAR(angle_between(to0, f[0]->direction), 0.0, 1e-5);
}

TEST_F(BulletSkillTest, HitLimitsOfBulletsAndSplitChildren) {
    skill->add_boost("pierce", 1, true);
    struct Case {
        int base, bullet;
    };
    // Without a limit, gaining pierce keeps the bullet unlimited.
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{1, 2}}) {
        skill->free_count = c.base;
        Bullet* b = skill->add_bullet();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->free_count, c.bullet) << c.base;
        b->recycle_self();
    }
    // Pierce is taken away again so that its extra hit does not mix into the limits of the split
    // children.
    skill->decrease_boost("pierce", 1, true);
    skill->add_boost("split", 1, true);
    for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{-1, -1}}) {
        skill->free_count = c.base;
        // Children of earlier cases stay in the holder, so the count is taken anew and only the
        // nodes from this index on are read.
        const std::size_t before = misc->child_count();
        skill->split({1, 0}, {50, 50}, 1.0, nullptr, {});
        ASSERT_EQ(misc->child_count(), before + 2);
        std::vector<double> angles;
        for (std::size_t i = before; i < misc->child_count(); ++i) {
            auto* child = dynamic_cast<Bullet*>(misc->children()[i].get());
            ASSERT_NE(child, nullptr);
            EXPECT_TRUE(child->splitted);
            // A limit of 3 gives each of the two children 2, and a limit of 1 stays 1.
            EXPECT_EQ(child->free_count, c.bullet) << c.base;
            EXPECT_NEAR(child->damage_scale, 0.4, 1e-9);
            angles.push_back(angle_between({1, 0}, child->direction) / kDegree);
        }
        EXPECT_NEAR(angles[0], -5.0, 1e-4);
        EXPECT_NEAR(angles[1], 5.0, 1e-4);
    }
}

TEST_F(BulletSkillTest, NoHolderFiresNothingWithAWarning) {
    foe({300, 0});
    svc().global.misc_holder.reset();
    skill->shoot_once();
    // The bound of one leaves open whether a bullet is configured before the absent holder is
    // noticed.
    EXPECT_TRUE(skill->fired.size() <= 1u);
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
}  // namespace game
