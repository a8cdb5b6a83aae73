/*
 * Checks where and when area skills and hit-area skills place their bullets. A test sets mode,
 * pattern, count and boosts on a skill, calls wave and then runs the clock, because a wave places
 * its first bullet at once and the later ones after waits. placed() gives the bullets so far,
 * whose number, position, direction and damage factor are compared with the grid or the ring. The
 * field is 750 by 536, and the battle flag must stay set for a wave to go on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/time/timer.hpp"
#include "game/combat/status.hpp"
#include "game/skills/area_skill.hpp"
#include "game/skills/hit_area_skill.hpp"
#include "tests/game/skills/placement_fixture.hpp"

namespace game {
namespace {

using skills_test::PlacementTest;

// wave calls do_shoot directly, so a test fires one wave by hand, and scenes names the fixture's
// area as the one to place.
class TestArea : public AreaSkill {
public:
    std::vector<std::string> scenes() const override { return {std::string(PlacementTest::kArea)}; }
    void wave() { do_shoot(); }
};

class TestHitArea : public HitAreaSkill {
public:
    std::vector<std::string> scenes() const override { return {std::string(PlacementTest::kArea)}; }
    void wave() { do_shoot(); }
};

using AreaSkillTest = PlacementTest;

TEST(AreaGrid, ColumnsAndRowsByMode) {
    // Random scales both sides by the square root of the hits: 3 × 5 with 4 hits becomes 6 × 10,
    // which is 15 × 4 bullets, and 9 × √2 = 12.7 becomes 13. Wave multiplies the rows alone, so 1
    // × 1 with 3 hits is one column of three.
    struct Case {
        AreaSkill::Mode mode;
        engine::Vec2 pattern;
        int hits, columns, rows;
    } cases[] = {
        {AreaSkill::Mode::Full, {1, 1}, 1, 1, 1},   {AreaSkill::Mode::Random, {3, 5}, 4, 6, 10},
        {AreaSkill::Mode::Wave, {4, 4}, 1, 4, 4},   {AreaSkill::Mode::Wave, {1, 1}, 3, 1, 3},
        {AreaSkill::Mode::Random, {9, 9}, 2, 13, 13},
    };
    for (const Case& c : cases) {
        const AreaSkill::Grid g = AreaSkill::grid(c.mode, c.pattern, c.hits);
        EXPECT_EQ(g.columns, c.columns) << c.hits;
        EXPECT_EQ(g.rows, c.rows) << c.hits;
    }
}

TEST_F(AreaSkillTest, FullGridOfOnePlacesMidFieldThenWaitsAColumn) {
    auto* s = skill<TestArea>();
    s->wave();
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 1u);
    // start (200 - 30, 20) + (750 / 2 + 50, 536 / 2)
    EXPECT_FLOAT_EQ(bullets[0]->global_position().x, 170.0f + 375.0f + 50.0f);
    EXPECT_FLOAT_EQ(bullets[0]->global_position().y, 20.0f + 268.0f);
    // The wait of 0.4 s runs even after a column that was also the last one.
    EXPECT_FALSE(s->timer()->is_stopped());
    EXPECT_NEAR(s->timer()->time_left(), 0.4, 1e-9);
}

TEST_F(AreaSkillTest, RandomGridPlacesOneBulletPerScaledWait) {
    auto* s = skill<TestArea>();
    s->mode = AreaSkill::Mode::Random;
    s->pattern = {3.0f, 5.0f};
    s->count = 4;
    s->wait_scale = 0.5;
    s->wave();
    EXPECT_EQ(placed().size(), 1u);
    run(0.12);
    EXPECT_EQ(placed().size(), 2u);
    run(7.0);
    const auto bullets = placed();
    // 3 × 5 cells times a count of 4 make 60 bullets, each at a random spot inside the field.
    ASSERT_EQ(bullets.size(), 60u);
    for (const Bullet* b : bullets) {
        EXPECT_GE(b->position().x, 0.0f);
        EXPECT_LT(b->position().x, 750.0f);
        EXPECT_GE(b->position().y, 0.0f);
        EXPECT_LT(b->position().y, 536.0f);
    }
}

TEST_F(AreaSkillTest, WaveColumnsMoveAtTheBaseSpeed) {
    auto* s = skill<TestArea>();
    s->mode = AreaSkill::Mode::Wave;
    s->pattern = {4.0f, 4.0f};
    s->speed = 333.0;
    s->wave();
    run(2.0);
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 16u);
    for (const Bullet* b : bullets) {
        EXPECT_DOUBLE_EQ(b->speed, 333.0);
        EXPECT_EQ(b->direction, (engine::Vec2{1.0f, 0.0f}));
    }
}

TEST_F(AreaSkillTest, OneProjectileHitsAsHardAsItsGridAndLeavesNoFactorBehind) {
    auto* s = skill<TestArea>();
    s->pattern = {3.0f, 3.0f};
    s->add_boost("one_projectile", 1, true);
    s->wave();
    ASSERT_EQ(placed().size(), 1u);
    // One bullet stands for the 3 × 3 grid and carries its nine hits as a factor.
    EXPECT_DOUBLE_EQ(placed()[0]->extra_damage_scale, 9.0);
    run(1.0);
    // A lent trait taken back: the next grid is plain again.
    s->decrease_boost("one_projectile", 1, true);
    s->wave();
    run(2.0);
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 10u);
    // The list still holds the first wave's single bullet, so 1 + 9 = 10 are placed and the loop
    // starts behind the one with the factor 9.
    for (std::size_t i = 1; i < bullets.size(); ++i) EXPECT_DOUBLE_EQ(bullets[i]->extra_damage_scale, 1.0);
}

TEST_F(AreaSkillTest, OrganizedRandomIsAGridAtTheHolderOrigin) {
    auto* s = skill<TestArea>();
    s->mode = AreaSkill::Mode::Random;
    s->add_boost("organized_hit", 1, true);
    s->wave();
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 1u);
    // The offset is the full grid's, half the field plus 50, but without its start at (170, 20),
    // and it is read as a local position.
    EXPECT_FLOAT_EQ(bullets[0]->position().x, 375.0f + 50.0f);
    EXPECT_FLOAT_EQ(bullets[0]->position().y, 268.0f);
}

TEST_F(AreaSkillTest, WaveEndsWhenTheBattleDoes) {
    auto* s = skill<TestArea>();
    s->mode = AreaSkill::Mode::Random;
    s->count = 4;
    s->wave();
    run(0.2);
    const std::size_t before = placed().size();
    // The flag drops after the wave has begun, so a check made only at its start would not hold
    // back later bullets.
    svc().global.in_battle = false;
    run(2.0);
    EXPECT_EQ(placed().size(), before);
}

TEST_F(AreaSkillTest, OrganizedLineIsARingOfThirtyDegreeSteps) {
    auto* s = skill<TestHitArea>();
    s->mode = HitAreaSkill::Mode::Line;
    s->count = 13;
    s->add_boost("organized_hit", 1, true);
    s->wave();
    EXPECT_EQ(placed().size(), 1u);
    run(0.07);
    EXPECT_EQ(placed().size(), 2u);
    run(1.0);
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        // Twelve steps of 30 degrees close the ring, so the thirteenth bullet points the same way
        // as the first.
        const float a = static_cast<float>(i % 12) * std::numbers::pi_v<float> / 6.0f;
        const engine::Vec2 d = bullets[static_cast<std::size_t>(i)]->direction;
        // The remainder drops whole turns, so an angle reported as -150 degrees still matches an
        // expected 210.
        EXPECT_NEAR(std::remainder(d.angle() - a, 2.0f * std::numbers::pi_v<float>), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(bullets[static_cast<std::size_t>(i)]->global_position().distance_to(s->global_position()), 20.0f, 1e-3f);
    }
}

TEST_F(AreaSkillTest, LineAtTheCastleFiresLeftWithinItsSpread) {
    auto* wall = foe({0.0f, 300.0f}, true);
    auto* s = skill<TestHitArea>();
    s->mode = HitAreaSkill::Mode::Line;
    s->count = 40;
    s->current_target = wall->body;
    s->wave();
    run(5.0);
    const auto bullets = placed();
    ASSERT_EQ(bullets.size(), 40u);
    for (const Bullet* b : bullets) {
        // The offset is measured from straight left. Without the remainder, angles just below and
        // just above the half turn could differ by a full circle.
        const double off = std::remainder(b->direction.angle() - std::numbers::pi, 2.0 * std::numbers::pi);
        EXPECT_LE(std::fabs(off), 0.3 + 1e-6);
        EXPECT_LT(b->direction.x, 0.0f);
    }
}

}  // namespace
}  // namespace game
