/*
 * Compares skills' results with values worked out by hand. The strength formulas are static and
 * need no battle. The other tests build on PlacementTest: skill<S>() makes a skill under the
 * fixture's fighter, starts it and refreshes its boosts, and what it places is read back through
 * placed(). The last test walks the whole catalogue, so a new row is covered without adding a
 * case.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/combat/status.hpp"
#include "game/core/currencies.hpp"
#include "game/core/pool.hpp"
#include "game/skills/barbarian_wind_skill.hpp"
#include "game/skills/black_hole_skill.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/dice_skill.hpp"
#include "game/skills/fire_and_ice.hpp"
#include "game/skills/ice_shot.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/skills/throw_skill.hpp"
#include "tests/game/skills/placement_fixture.hpp"

namespace game {
namespace {

using skills_test::PlacementTest;

// The factor grows in proportion to the monsters left, is full at 30 and has a floor of 1. With a
// maximum of 2.0, 20 left give 1.33, 45 still give 2.0, and none left give 1.0.
TEST(ConcreteSkillNumbers, TheBarbarianHitsHarderTheMoreMonstersAreLeft) {
    struct Case {
        int left;
        double factor;
    } cases[] = {{15, 1.0}, {30, 2.0}, {45, 2.0}, {0, 1.0}, {20, 2.0 * 20 / 30}};
    for (const Case& c : cases)
        EXPECT_NEAR(BarbarianWindSkill::strength(0.0, 1.0, 2.0, c.left), c.factor, 1e-9) << c.left;
    // At a tenth of his health "less_hp_stronger" 3 gives min((1.1 - 0.1) × 3, 3).
    EXPECT_NEAR(BarbarianWindSkill::strength(3.0, 0.1, 1.0, 10), 3.0, 1e-9);
    // (1.1 - 0.9) × 3 is 0.6, which the floor lifts to 1.0.
    EXPECT_NEAR(BarbarianWindSkill::strength(3.0, 0.9, 1.0, 10), 1.0, 1e-9);
    EXPECT_NEAR(BarbarianWindSkill::strength(3.0, -1.0, 1.0, 10), 1.0, 1e-9);  // no stat block
}

// The share is (30 - left) / 29, so one monster left gives the full 2.0 and 15 left give 2.0 × 15
// / 29 = 1.03. From 30 up the floor of 1.0 holds, and none left stays at 2.0.
TEST(ConcreteSkillNumbers, TheBlackHoleHitsHarderTheFewerMonstersAreLeft) {
    struct Case {
        int left;
        double factor;
    } cases[] = {{1, 2.0}, {15, 2.0 * 15 / 29}, {30, 1.0}, {60, 1.0}, {0, 2.0}};
    for (const Case& c : cases) EXPECT_NEAR(BlackHoleSkill::few_monsters_bonus(2.0, c.left), c.factor, 1e-9) << c.left;
    EXPECT_DOUBLE_EQ(BlackHoleSkill::few_monsters_bonus(1.0, 1), 1.0);
}

using ConcreteSkillTest = PlacementTest;

TEST_F(ConcreteSkillTest, DicePaperStaysWithinItsBoundsAndRestartsEachWave) {
    auto* dice = skill<DiceSkill>();
    dice->add_boost("researcher", 5);
    dice->add_boost("paper_master", 1, true);
    std::set<double> seen;
    int gains = 0;
    for (int i = 0; i < 600; ++i) {
        const double paper = dice->current_paper;
        const double before = svc().currencies.paper();
        dice->research();
        const double gained = svc().currencies.paper() - before;
        // A win pays the amount held before the roll, nothing else.
        EXPECT_TRUE(gained == 0.0 || gained == paper) << gained;
        // Counted because 600 rolls that paid nothing would also pass the check above.
        if (gained > 0.0) ++gains;
        EXPECT_GE(dice->current_paper, 1.0);
        EXPECT_LE(dice->current_paper, DiceSkill::MAX);
        seen.insert(dice->current_paper);
    }
    EXPECT_GT(gains, 0);
    EXPECT_GT(seen.size(), 3u);  // it did grow and shrink
    dice->reset_on_wave_start();
    EXPECT_DOUBLE_EQ(dice->current_paper, 1.0);
}

TEST_F(ConcreteSkillTest, TheFirstClassToRegisterAKeyFixesItsCap) {
    skill<IceShot>();
    skill<FireAndIce>();
    // IceShot was started first, so its cap for ICE stands after FireAndIce has started too.
    EXPECT_EQ(svc().pool.max_amount(Bullets::ICE), 500);
    EXPECT_EQ(svc().pool.max_amount(Bullets::FIRE), 100);
    EXPECT_TRUE(svc().pool.keeps(Bullets::ICE));
}

class TestThrow : public ThrowSkill {
public:
    std::vector<std::string> scenes() const override { return {std::string(PlacementTest::kArea)}; }
};

TEST_F(ConcreteSkillTest, TheExplosionGrowsWithTheTraitAndTheThrownRange) {
    auto* t = skill<TestThrow>();
    t->add_boost("bigger_explosion", 1, true);
    // The trait adds to a base of 1. Without real growth the size check below could not tell
    // whether the trait was applied.
    const double grow = t->skill_boost_f("bigger_explosion") + 1.0;
    ASSERT_GT(grow, 1.0);
    t->explode_at({400, 200}, 2.0, 1.5);
    const auto made = placed();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->scale().x, t->bullet_size_scale() * grow * 1.5, 1e-5);
    EXPECT_DOUBLE_EQ(made[0]->damage_scale, 2.0 * t->skill_boost_f("skill_power") * t->skill_boost_f("double_power") *
                                                t->skill_boost_f("all_damage") * t->last_choice_damage());
    EXPECT_EQ(made[0]->global_position(), (engine::Vec2{400, 200}));

    // A landing after the skill lost its fighter makes nothing.
    auto* orphan = tree.root()->make_child<TestThrow>();
    // make_child does not call start, so this skill has no fighter.
    orphan->explode_at({400, 200}, 1.0, 1.0);
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(ConcreteSkillTest, AThrowSkipsATargetThatIsDown) {
    auto* t = skill<TestThrow>();
    skills_test::Foe* gone = foe({600, 300});
    // This is the one foe in the fighter's list and no target is passed, so there is nobody else
    // to throw at.
    gone->dying = true;
    t->count = 1;
    engine::start(t, t->shoot(nullptr));
    run(0.5);
    EXPECT_EQ(t->child_count(), 1u);  // its timer only: nothing was thrown
}

// Every catalogue row builds its own class through the game's registration, and every
// attribute lands in a field of it. "support_skill" is read from the row by the hero screens.
TEST_F(ConcreteSkillTest, EveryCatalogueRowBuildsItsClassWithEveryAttribute) {
    for (const auto& [key, recipe] : SkillFactory::SKILLS()) {
        SCOPED_TRACE(key);
        std::unique_ptr<Skill> made = SkillFactory::classes().make(recipe.res);
        ASSERT_NE(made, nullptr) << recipe.res;
        // init returns the attribute names it found no field for. Comparing the list itself, not
        // its size, makes a failure print them.
        std::vector<std::string> nowhere = made->init(recipe.attributes);
        std::erase(nowhere, "support_skill");
        EXPECT_EQ(nowhere, std::vector<std::string>{});
        Skill* built = SkillFactory::build(key, *fighter);
        ASSERT_NE(built, nullptr);
    }
}

}  // namespace
}  // namespace game
