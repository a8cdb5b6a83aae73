/*
 * Checks the numbers a single skill works out from its trait levels: cast time, mana, ammunition,
 * reload, super chance and attached effects. The skill is made directly, without the factory, and
 * reads a small trait table written here, so each expected value can be worked out by hand as
 * start value plus level times growth. Trait values are cached: levels go in first, and a refresh
 * makes the numbers follow. The stub fighter supplies the side and the registry's answers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/difficulty.hpp"
#include "game/skills/skill.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::StubFighter;
using skills_test::traits;

// Every trait the attack numbers read, each with a simple formula so the expected numbers are plain.
constexpr const char* kTraits =
    "key,start_value,growth,growth_type,max,level_required,holding,combinations,boost_tint\n"
    "cast_speed,0,0.5,,10,0,FALSE,,\n"
    "last_choice_speed,0,0.25,,10,0,FALSE,,\n"
    "slower_cast,0,0.5,,10,0,FALSE,,\n"
    "magic_control,0,0.25,,10,0,FALSE,,\n"
    "cost_much_less,0,0.5,,10,0,FALSE,,\n"
    "cost_more,0,0.5,,10,0,FALSE,,\n"
    "cost_much_more,0,1,,10,0,FALSE,,\n"
    "less_ammo,0,0.5,,10,0,FALSE,,\n"
    "half_ammo,0,0.5,,10,0,FALSE,,\n"
    "max_ammo,0,1,,10,0,FALSE,,\n"
    "reload_speed,0,0.5,,10,0,FALSE,,\n"
    "slow_reload,0,0.5,,10,0,FALSE,,\n"
    "super_chance,0,0.1,,10,0,FALSE,,\n"
    "unlock_super_attack,0,1,,1,0,FALSE,,\n"
    "repeat_cast,0,0.1,,9,0,FALSE,,\n"
    "effect_power,0,0.5,,10,0,FALSE,,\n"
    "double_effect,1,1,,10,0,FALSE,,\n"
    "no_effect,0,1,,1,0,FALSE,,\n"
    "slow,0,1,,10,0,FALSE,,4060ff\n"
    "burn,0,1,,10,0,FALSE,,\n"
    "curse,0,1,,10,0,FALSE,,\n"
    "feeder,0,1,,5,0,FALSE,burn,\n"
    "muddy,0,1,,5,0,FALSE,,nocolour\n";

class SkillTest : public skills_test::ServicesTest {
protected:
    // The trait table is set before start and the first refresh, so that the skill works from
    // these rows from the beginning. No catalogue row is applied, so a test that needs a cast
    // time, mana cost or magazine sets it itself.
    SkillTest() : table(traits(kTraits)) {
        fighter = tree.root()->make_child<StubFighter>();
        skill = fighter->make_child<Skill>();
        skill->skill_name = "fixture";
        skill->use_trait_table(table);
        skill->start(*fighter);
        skill->refresh_boost();
    }

    // Refreshes once after all the levels are in. Levels add to those from earlier calls in the
    // same test; they do not replace them.
    void levels(std::initializer_list<std::pair<const char*, int>> add) {
        for (const auto& [key, n] : add) skill->add_boost(key, n);
        skill->refresh_boost();
    }

    SkillBoosts table;
    StubFighter* fighter = nullptr;
    Skill* skill = nullptr;
};

TEST_F(SkillTest, CacheEmptiesOnlyOnRefresh) {
    // This read puts 0.0 in the cache; without it the next read would have no old value to show.
    EXPECT_EQ(skill->skill_boost_f("cast_speed"), 0.0);
    skill->add_boost("cast_speed", 2);
    EXPECT_EQ(skill->skill_boost_f("cast_speed"), 0.0);  // the old value until the next refresh
    skill->refresh_boost();
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("cast_speed"), 1.0);
    // The last argument asks for a refresh at once, so the value drops from 2 x 0.5 to 1 x 0.5
    // without a separate call.
    skill->decrease_boost("cast_speed", 1, true);
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("cast_speed"), 0.5);
    EXPECT_FALSE(skill->skill_boost_b("no_row_key"));
    EXPECT_TRUE(skill->skill_boost_b("double_effect"));  // on at level 0: its start value is above 0
}

TEST_F(SkillTest, AddAndDecreaseLevels) {
    skill->add_boost("not_a_trait", 3, true);
    EXPECT_TRUE(skill->boosts().empty());
    skill->add_boost("slow", 2);
    skill->add_boost("slow");
    EXPECT_EQ(skill->level("slow"), 3);
    skill->decrease_boost("slow", 2);
    EXPECT_EQ(skill->level("slow"), 1);
    // Taking 5 from level 1 does not leave -4: the entry goes away altogether.
    skill->decrease_boost("slow", 5);
    EXPECT_FALSE(skill->boosts().contains("slow"));
    // A super cast lends a level and takes it back: the skill is as it was.
    skill->add_boost("unlock_super_attack", 1, true);
    skill->decrease_boost("unlock_super_attack", 1, true);
    EXPECT_TRUE(skill->boosts().empty());
    EXPECT_FALSE(skill->super_unlocked());
}

TEST_F(SkillTest, TintOfTheLatestTintedTrait) {
    EXPECT_EQ(skill->boost_tint_color(), engine::colors::kWhite);
    skill->add_boost("slow");
    EXPECT_EQ(skill->boost_tint, "4060ff");
    skill->add_boost("burn");  // no tint of its own: the earlier one stays
    EXPECT_EQ(skill->boost_tint_color(), *engine::Color::from_html("4060ff"));
    skill->add_boost("muddy");
    EXPECT_EQ(skill->boost_tint_color(), engine::colors::kWhite);
}

TEST_F(SkillTest, AttachEffectsFromPositiveValuesAndCombinations) {
    // The feeder row names burn as its combination, so feeder's value of 3 turns up as a burn of
    // 3, while feeder itself is not listed as an effect.
    levels({{"slow", 2}, {"feeder", 3}});
    // Effect-table order; burn comes only through what the feeder gives it.
    ASSERT_EQ(skill->attach_effects().size(), 2u);
    EXPECT_EQ(skill->attach_effects()[0], (std::pair<std::string, double>{"slow", 2.0}));
    EXPECT_EQ(skill->attach_effects()[1], (std::pair<std::string, double>{"burn", 3.0}));
    EXPECT_DOUBLE_EQ(skill->combination_boosts().at("burn"), 3.0);
    skill->decrease_boost("feeder", 3, true);
    ASSERT_EQ(skill->attach_effects().size(), 1u);
}

TEST_F(SkillTest, CastAndManaNumbers) {
    skill->cast_time = 2.0;
    skill->mana_cost = 10.0;
    EXPECT_DOUBLE_EQ(skill->cast_speed(), 2.0);
    EXPECT_DOUBLE_EQ(skill->mana(), 10.0);
    // The divisor is 1 + 2 x 0.5 + 2 x 0.25 - 1 x 0.5 = 2, so a cast of 2 s takes 1 s. Mana falls
    // by 2 x 0.25 = 0.5, from 10 to 5, until cost_more below adds the same 0.5 back.
    levels({{"cast_speed", 2}, {"last_choice_speed", 2}, {"slower_cast", 1}, {"magic_control", 2}});
    EXPECT_DOUBLE_EQ(skill->cast_speed(), 2.0 / (1 + 1.0 + 0.5 - 0.5));
    EXPECT_DOUBLE_EQ(skill->mana(), 10.0 * (1 - 0.5));
    levels({{"cost_more", 1}});
    EXPECT_DOUBLE_EQ(Skill::mp_reduce(*skill), 0.0);
    EXPECT_DOUBLE_EQ(skill->mana(), 10.0);
}

TEST_F(SkillTest, SpeedDivisorsAndManaCostKeepTheirFloor) {
    skill->cast_time = 2.0;
    skill->bullet_reload = 3.0;
    skill->mana_cost = 10.0;
    // slower_cast gives 4 x 0.5 = 2 and slow_reload 6 x 0.5 = 3. The mana reduction is 0.5 from
    // magic_control plus 1.5 from cost_much_less.
    levels({{"slower_cast", 4}, {"slow_reload", 6}, {"magic_control", 2}, {"cost_much_less", 3}});
    // 1 - 2 and 1 - 3 + 1 would give negative times; the floor gives long, finite ones.
    EXPECT_DOUBLE_EQ(skill->cast_speed(), 2.0 / Skill::MIN_SPEED_DIVISOR);
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 3.0 / Skill::MIN_SPEED_DIVISOR);
    EXPECT_EQ(skill->mana(), 0.0);  // a reduction of 2 makes the cast free, not a gain
    EXPECT_EQ(log.warnings().size(), 2u);  // once per number
    // Reading the warnings above also emptied the list, so an empty list now shows that repeated
    // calls stay silent.
    skill->cast_speed();
    skill->bullet_reload_speed();
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(SkillTest, AmmoNumbers) {
    skill->max_bullet = 5;
    EXPECT_EQ(skill->max_ammo(), 5);
    levels({{"less_ammo", 1}});
    EXPECT_EQ(skill->max_ammo(), 3);  // ceil(0.5 x 5)
    // The level of less_ammo from before still counts. max_ammo adds 2 to the 5 before the two
    // halvings, so 0.25 x 7 = 1.75 is rounded up to 2.
    levels({{"half_ammo", 1}, {"max_ammo", 2}});
    EXPECT_EQ(skill->max_ammo(), 2);  // ceil(0.5 x 0.5 x 7)
    // less_ammo now stands at level 4, a factor of 1 - 2 = -1, and the answer stops at 0 instead
    // of going negative.
    levels({{"less_ammo", 3}});
    EXPECT_EQ(skill->max_ammo(), 0);  // shrunk past the whole magazine
}

TEST_F(SkillTest, ReloadFollowsSideRegistryAndSlowMotion) {
    skill->bullet_reload = 6.0;
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 6.0 / 2.0);  // the registry's start value 1
    levels({{"reload_speed", 2}, {"slow_reload", 1}});
    // Set after the refresh and still counted: the registry's answer is not held in the trait
    // cache.
    fighter->fake_registry.reload = 0.5;
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 6.0 / (1 + 1.0 - 0.5 + 0.5));
    // The divisor is 2, so the reload goes from 3 s to 6 s in this mode. It applies to the
    // player's side only: as an enemy the same skill is back at 3 s.
    svc().difficulty.set_mode("Slow Motion", true);
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 2 * 6.0 / 2.0);
    fighter->fighter_side = "enemy";
    EXPECT_DOUBLE_EQ(skill->bullet_reload_speed(), 6.0 / 2.0);
}

TEST_F(SkillTest, SuperChanceAndUnlock) {
    skill->super_chance = 0.1;
    fighter->fake_registry.super = 0.05;
    levels({{"super_chance", 2}});
    EXPECT_DOUBLE_EQ(skill->real_super_chance(), 0.1 + 0.2 + 0.02 + 0.05);
    EXPECT_FALSE(skill->super_unlocked());
    svc().test.more_super = true;
    EXPECT_TRUE(skill->super_unlocked());
    svc().test.more_super = false;
    levels({{"unlock_super_attack", 1}});
    EXPECT_TRUE(skill->super_unlocked());
}

TEST_F(SkillTest, EffectScales) {
    EXPECT_DOUBLE_EQ(skill->attach_effect_scale(), 1.0);
    // effect_power gives 1 + 0.5 and double_effect, which starts at 1, gives 2, so the product is
    // 3. At level 0 double_effect is 1 and changes nothing.
    levels({{"effect_power", 1}, {"double_effect", 1}});
    EXPECT_DOUBLE_EQ(skill->attach_effect_scale(), 1.5 * 2.0);
    levels({{"no_effect", 1}});
    EXPECT_EQ(skill->attach_effect_scale(), 0.0);
    EXPECT_DOUBLE_EQ(skill->attach_effect_scale_always(), 3.0);
}

TEST_F(SkillTest, RepeatByChanceAndNeverAfterStop) {
    EXPECT_FALSE(skill->repeat());  // chance 0
    levels({{"repeat_cast", 9}});  // 0.9
    int repeats = 0;
    for (int i = 0; i < 1000; ++i) repeats += skill->repeat();
    // With a chance of 0.9 the count's standard deviation is about 9.5, so a margin of 40 is over
    // four of them and a chance failure is very rare.
    EXPECT_NEAR(repeats, 900, 40);
    skill->stop_shooting();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(skill->repeat());
}

TEST_F(SkillTest, InitWritesKnownFieldsAndIgnoresTheRest) {
    // A whole double such as 3.0 may fill an integer field, but 2.5 may not, nor may text fill a
    // number. Those two keep their defaults and warn, which makes the two warnings; the unknown
    // free_count is passed over silently.
    skill->init({{"cast_time", 2.5},
                 {"free_count", 3.0},  // not a field of the base class
                 {"elements", std::vector<int>{4, 0}},
                 {"increase_max", 3.0},
                 {"need_target", false},
                 {"sfx", std::string("ice")},
                 {"max_bullet", 2.5},  // not whole: left out
                 {"mana_cost", std::string("lots")}});
    EXPECT_EQ(skill->cast_time, 2.5);
    EXPECT_EQ(skill->elements, (std::vector<int>{4, 0}));
    EXPECT_EQ(skill->increase_max, 3);
    EXPECT_FALSE(skill->need_target);
    EXPECT_EQ(skill->sfx, "ice");
    EXPECT_EQ(skill->max_bullet, 0);
    EXPECT_EQ(skill->mana_cost, 100.0);
    EXPECT_EQ(log.warnings().size(), 2u);
}

}  // namespace
}  // namespace game
