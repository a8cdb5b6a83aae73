#include <gtest/gtest.h>

#include <cmath>

#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/progression/global_tree.hpp"

namespace {

namespace f = game::difficulty_formula;
using game::svc;

TEST(DifficultyFormulas, Table) {
    struct Case {
        const char* what;
        double got;
        double want;
    };
    const Case cases[] = {
        {"resistance(false, 0.2) d0", f::resistance(false, 0.2, 0), 0.0},
        {"resistance(false, 0.2) d9", f::resistance(false, 0.2, 9), 0.5},
        {"resistance(true, 0.2) d9", f::resistance(true, 0.2, 9), 0.6},
        {"resistance(false, 0.2) d15 caps at 9", f::resistance(false, 0.2, 15), 0.5},
        {"resistance negative base kept", f::resistance(true, -0.3, 9), -0.3},
        {"damage_scale w10 d0", f::damage_scale(10, 0), 1.0},
        {"damage_scale w1 d0", f::damage_scale(1, 0), 1.0},
        {"damage_scale w20 d9", f::damage_scale(20, 9), std::pow(10.0, 0.13) * std::pow(10.0, 0.3)},
        {"extra_skill_weight(false) d0 w1", double(f::extra_skill_weight(false, 0, 1)), 2.0},
        {"extra_skill_weight(true) d9 w200", double(f::extra_skill_weight(true, 9, 200)), 5.0},
        {"extra_skill_weight caps at 11", double(f::extra_skill_weight(true, 9, 5000)), 11.0},
        {"rampage_speed_scale d8", f::rampage_speed_scale(8), 1.0},
        {"rampage_speed_scale d14", f::rampage_speed_scale(14), 2.0},
        {"rampage_timer_scale(true) d0", f::rampage_timer_scale(true, 0, false), 1.0},
        {"rampage_timer_scale(true) d9", f::rampage_timer_scale(true, 9, false), 0.5},
        {"rampage_timer_scale(false) d9", f::rampage_timer_scale(false, 9, false), 0.75},
        {"rampage_timer_scale(false) d10", f::rampage_timer_scale(false, 10, false), 0.6},
        {"rampage_timer_scale boss rush d0", f::rampage_timer_scale(true, 0, true), 0.8},
        {"rampage_timer_scale boss rush d9", f::rampage_timer_scale(false, 9, true), 0.4},
        {"hero_coin_chance d0", f::hero_coin_chance(0, false, 0.0, 1.0, 1.0), 0.3},
        {"hero_coin_chance capped at 0.4", f::hero_coin_chance(1000, false, 0.0, 1.0, 1.0), 0.4},
        {"hero_coin_chance from boss", f::hero_coin_chance(0, true, 0.1, 2.0, 1.0), 0.8},
        {"hero_coin_chance boss drop ignored", f::hero_coin_chance(0, false, 0.1, 2.0, 0.5), 0.2},
        {"wave_exp w1", f::wave_exp(1, 1.0), 5.0},
        {"wave_exp w2 rounds up", f::wave_exp(2, 1.0), std::ceil(std::pow(2.0, 0.8) * 5.0)},
        {"wave_exp low xp", f::wave_exp(1, 0.2), 1.0},
        {"wave_repair_scale w5 d0", f::wave_repair_scale(5, 0), std::sqrt(50.0)},
        {"wave_repair_scale late wave", f::wave_repair_scale(40, 3), 1.0},
        {"drop_scale w10 d0", f::drop_scale(10, 30, 0), std::pow(10.0, 0.3)},
        {"drop_scale caps at last wave", f::drop_scale(50, 30, 10), std::pow(30.0, 0.4)},
        {"exp_scale w25", f::exp_scale(25, 1.0), 1.2},
        {"swipe_power no research", f::swipe_power(0.0, 5), 1.0},
        {"swipe_power 0.1 ^ 2", f::swipe_power(0.1, 2), 1.21},
        {"origin_max_wave d0", double(f::origin_max_wave(0)), 30.0},
        {"origin_max_wave d12", double(f::origin_max_wave(12)), 120.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-9) << c.what;
}

class DifficultyTest : public game::fakes::ServicesTest {
protected:
    game::Difficulty& d() { return svc().difficulty; }
};

TEST_F(DifficultyTest, ModesAndWaves) {
    EXPECT_FALSE(d().no_choice());
    d().modes = {{"No Choice", true}, {"Slow Motion", false}, {"Infinite", true}};
    EXPECT_TRUE(d().no_choice());
    EXPECT_FALSE(d().slow_motion());
    EXPECT_FALSE(d().get_mode("Unknown"));
    EXPECT_TRUE(d().infinite());
    d().wave = 9999;
    EXPECT_FALSE(d().last_wave());
    d().wave = 10000;
    EXPECT_TRUE(d().last_wave());

    d().modes.clear();
    d().difficulty = 2;
    EXPECT_EQ(d().max_wave(), 50);
    svc().global_tree.set_row("max_wave", {0.0, 5.0, false});
    svc().global_tree.set_level("max_wave", 2);
    EXPECT_EQ(d().max_wave(), 60);
    d().wave = 30;
    EXPECT_TRUE(d().elite_boss_wave());  // the middle wave
    d().wave = 60;
    EXPECT_TRUE(d().last_wave());
}

TEST_F(DifficultyTest, BossAndRelicWaves) {
    d().wave = 7;
    EXPECT_FALSE(d().is_boss_wave());
    d().modes = {{"Boss Rush", true}};
    EXPECT_TRUE(d().is_boss_wave());
    EXPECT_FALSE(d().is_boss_wave(true));
    d().wave = 10;
    EXPECT_TRUE(d().is_boss_wave(true));
    EXPECT_TRUE(d().relic_wave());
    d().wave = 11;
    EXPECT_FALSE(d().relic_wave());
    debug_display_on();
    svc().test.set_test(true);
    EXPECT_TRUE(d().relic_wave());
}

TEST_F(DifficultyTest, MaxAvailableDifficultyAnnouncesItselfAndRecordsAddUp) {
    int changes = 0;
    d().max_available_difficulty_changed.connect([&] { ++changes; });
    d().set_max_available_difficulty(3);
    EXPECT_EQ(d().max_available_difficulty(), 3);
    EXPECT_EQ(changes, 1);
    d().record_currency("gold", 10);
    d().record_currency("gold", 5.5);
    EXPECT_DOUBLE_EQ(d().currency_record["gold"], 15.5);
}

}  // namespace
