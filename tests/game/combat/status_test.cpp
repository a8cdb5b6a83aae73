/*
 * Drives Status blocks through hits, heals, experience, level scaling and regeneration, then
 * checks their fields, signals and damage records. The fixture gathers the numbers that blocks
 * show in one shared list, so a test clears it before the step it measures. Boosts, difficulty and
 * settings live in the services behind svc() and must be set before the call that reads them.
 * Regeneration tests advance time with tree.step or by calling run_process directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using game::C::TYPE;
using game::Elements::E;
using game::Status;
using game::svc;

// Marks found in the extra text of a shown number. A share that resistance scales by 1.2 is marked
// up and one scaled by 0.5 down, while 0.9 stays unmarked.
constexpr std::string_view kUp = "\u2191";
constexpr std::string_view kDown = "\u2193";

struct Shown {
    double number;
    bool is_damage;
    bool critical;
    std::string extra;
};

class StatusTest : public game::fakes::ServicesTest {
protected:
    StatusTest() {
        // Research that every save has: the base of the global damage factor.
        svc().global_tree.set_row("global_damage", {1.0, 0.0, false});
    }

    // A block in the tree, so it can process; its numbers are recorded.
    Status* make(double damage, double hp, TYPE type, std::string side = "enemy") {
        auto* s = tree.root()->make_child<Status>(damage, hp);
        s->set_type(type);
        s->parent_type = std::move(side);
        // Connected after type and side are set, so nothing signalled by those two steps is
        // recorded.
        s->show_number.connect([this](double n, engine::Color, bool dmg, bool crit, std::string extra) {
            shown.push_back({n, dmg, crit, std::move(extra)});
        });
        return s;
    }

    // Made on first use and then reused, so a boost set on it once holds for the rest of the test.
    Status* attacker() {
        if (!attacker_) attacker_ = make(1.0, 10.0, TYPE::HERO, "player");
        return attacker_;
    }

    std::vector<Shown> shown;

private:
    Status* attacker_ = nullptr;
};

// A hit is split evenly between its elements and each share is scaled on its own. For fire and
// water, 100 becomes 50 and 50: fire gives 50 x 1.3 x (1 - 0.5) = 32.5, water 50 x (1 + 0.2) = 60,
// and the record holds their sum, 92.5.
TEST_F(StatusTest, ElementStepSharesMarksAndFactors) {
    struct Case {
        const char* name;
        std::vector<E> elements;
        double fire_resistance;
        bool heal_from_attack;
        bool floating;
        double raw;
        double real;
        std::vector<std::pair<double, std::string_view>> hits;  // damage numbers and marks
    };
    const std::vector<Case> cases = {
        {"fire and water", {E::Fire, E::Water}, 0.5, false, false, 92.5, 92.5, {{32.5, kDown}, {60.0, kUp}}},
        {"fire fully resisted", {E::Fire}, 1.0, false, false, 0.0, 0.0, {{0.0, kDown}}},
        {"resistance above 1 capped", {E::Fire}, 1.5, false, false, 0.0, 0.0, {{0.0, kDown}}},
        // (1 + 0.3) x (1 - 1.5) x 100 = -65: a heal, counted as 0
        {"fire heals", {E::Fire}, 1.5, true, false, 0.0, 0.0, {}},
        {"earth on ground", {E::Earth}, 0.0, false, false, 120.0, 120.0, {{120.0, ""}}},
        {"earth in the air", {E::Earth}, 0.0, false, true, 80.0, 80.0, {{80.0, ""}}},
        {"wind on ground", {E::Wind}, 0.0, false, false, 80.0, 80.0, {{80.0, ""}}},
        {"wind in the air", {E::Wind}, 0.0, false, true, 120.0, 120.0, {{120.0, ""}}},
        {"light below the mark", {E::Light}, 0.0, false, false, 90.0, 90.0, {{90.0, ""}}},
    };
    // This 0.1 and the attacker's own 0.2 are added, giving 1.3; multiplied they would give 1.32.
    svc().all_boosts.add_boost(game::Boosts::FIRE, 0.1);
    attacker()->element_boost[game::Elements::index(E::Fire)] = 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        Status* target = make(0.0, 1000.0, TYPE::HERO);
        target->element_resistance[game::Elements::index(E::Fire)] = c.fire_resistance;
        target->element_resistance[game::Elements::index(E::Water)] = -0.2;
        target->element_resistance[game::Elements::index(E::Light)] = 0.1;
        target->heal_from_attack = c.heal_from_attack;
        target->floating = c.floating;
        // Leaves 100 points of room under the maximum, so the 65 point heal can land in full.
        target->set_hp(900.0);
        shown.clear();
        const game::DamageRecord record = target->hit_by_elements(100.0, c.elements, attacker());
        EXPECT_NEAR(record.raw, c.raw, 1e-9);
        EXPECT_NEAR(record.real, c.real, 1e-9);
        std::vector<std::pair<double, std::string_view>> hits;
        for (const Shown& s : shown)
            if (s.is_damage) hits.emplace_back(s.number, s.extra == kUp ? kUp : (s.extra == kDown ? kDown : ""));
        ASSERT_EQ(hits.size(), c.hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].first, c.hits[i].first, 1e-9);
            EXPECT_EQ(hits[i].second, c.hits[i].second);
        }
        if (c.heal_from_attack) {
            EXPECT_DOUBLE_EQ(target->hp(), 965.0);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_FALSE(shown[0].is_damage);
            EXPECT_DOUBLE_EQ(shown[0].number, 65.0);
        }
    }
}

// The factor depends on both type and side: an enemy boss takes 10 x 2 = 20, an enemy monster or
// mob 10 x 3 = 30, and a mob on the player's side a plain 10.
TEST_F(StatusTest, ElementStepTargetFactorsByKindAndSide) {
    game::AllBoosts& boosts = svc().all_boosts;
    boosts.add_boost(game::Boosts::BOSS_DAMAGE, 1.0);            // x2
    boosts.add_boost(game::Boosts::NON_BOSS_DAMAGE_SCALE, 2.0);  // 3
    struct Case {
        TYPE type;
        const char* side;
        // Multiplies the hit, but counts as at least 0.1: 0.5 turns 10 into 5, while 0.01 still
        // leaves 1.
        double damage_taken;
        double expected;
    };
    const Case cases[] = {
        {TYPE::BOSS, "enemy", 1.0, 20.0},  {TYPE::MONSTER, "enemy", 1.0, 30.0}, {TYPE::MOB, "enemy", 1.0, 30.0},
        {TYPE::MOB, "player", 1.0, 10.0},  {TYPE::HERO, "player", 1.0, 10.0},   {TYPE::CASTLE, "player", 1.0, 10.0},
        {TYPE::HERO, "player", 0.5, 5.0},  {TYPE::HERO, "player", 0.01, 1.0},   // floored at 0.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Status* target = make(0.0, 1000.0, c.type, c.side);
        target->damage_taken = c.damage_taken;
        EXPECT_NEAR(target->hit_by_elements(10.0, {E::Normal}, attacker()).raw, c.expected, 1e-9);
    }
}

TEST_F(StatusTest, ElementStepChangesNothingWithoutSomethingToDo) {
    Status* target = make(0.0, 50.0, TYPE::MONSTER);
    int changes = 0;
    target->changed.connect([&] { ++changes; });
    EXPECT_EQ(target->hit_by_elements(10.0, std::vector<E>{}, attacker()), game::DamageRecord{});
    EXPECT_EQ(target->hit_by_elements(10.0, {E::Fire}, nullptr), game::DamageRecord{});
    EXPECT_EQ(target->hit_by_elements(-5.0, {E::Fire}, attacker()), game::DamageRecord{});
    EXPECT_EQ(target->hit_by_elements(0.0, {E::Fire}, attacker()), game::DamageRecord{});
    // Non-finite amounts are logged, unlike the negative and zero ones above. Reading the warnings
    // empties them, so both rounds expect 1.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(target->hit_by_elements(bad, {E::Fire}, attacker()), game::DamageRecord{});
        EXPECT_EQ(log.warnings().size(), 1u);
    }
    target->set_hp(0.0);
    // Restarted because set_hp may signal changed itself.
    changes = 0;
    EXPECT_EQ(target->hit_by_elements(10.0, {E::Fire}, attacker()), game::DamageRecord{});
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(shown.empty());
}

// The record keeps both figures whatever the setting: raw is the full 500, real the 20 points the
// block had to lose. raw_number picks which one is shown.
TEST_F(StatusTest, PlainHitRawNumberSettingAndTheRecord) {
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw);
        svc().global.raw_number = raw;
        shown.clear();
        Status* target = make(0.0, 20.0, TYPE::MONSTER);
        const game::DamageRecord record = target->hit_by_elements(500.0, {E::Normal}, attacker());
        EXPECT_DOUBLE_EQ(record.raw, 500.0);
        EXPECT_DOUBLE_EQ(record.real, 20.0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_DOUBLE_EQ(shown[0].number, raw ? 500.0 : 20.0);
        EXPECT_DOUBLE_EQ(target->hp(), 0.0);
        EXPECT_TRUE(target->dead());
    }
}

TEST_F(StatusTest, PlainHitSmallHitsHeroesAndInvincibility) {
    Status* block = make(0.0, 50.0, TYPE::MONSTER);
    // Raised to a smallest hit of 0.01, so 50 becomes 49.99.
    block->hit(0.004);
    EXPECT_DOUBLE_EQ(block->hp(), 49.99);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0].number, 0.01);
    block->hit(0.0);  // a fully resisted share still shows its 0 (the immune text)
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_DOUBLE_EQ(shown[1].number, 0.0);

    Status* hero = make(0.0, 30.0, TYPE::HERO, "player");
    int dying = 0;
    hero->hero_dying.connect([&] { ++dying; });
    // The 0.5 left over would keep a monster standing, but a hero goes down: hit points are set to
    // 0.01 and dying is set. Stopping above 0 keeps dead() false.
    hero->hit(29.5);
    EXPECT_DOUBLE_EQ(hero->hp(), 0.01);
    EXPECT_TRUE(hero->dying);
    EXPECT_EQ(dying, 1);
    EXPECT_FALSE(hero->dead());

    Status* monster = make(0.0, 30.0, TYPE::MONSTER);
    monster->hit(29.5);
    EXPECT_DOUBLE_EQ(monster->hp(), 0.5);

    Status* shielded = make(0.0, 30.0, TYPE::MONSTER);
    shielded->invincible = true;
    int changes = 0;
    shielded->changed.connect([&] { ++changes; });
    shown.clear();
    shielded->hit(10.0);
    EXPECT_DOUBLE_EQ(shielded->hp(), 30.0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(shown.empty());

    block->hit(-3.0);  // nothing below zero
    EXPECT_DOUBLE_EQ(block->hp(), 49.99);
    block->hit(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_DOUBLE_EQ(block->hp(), 49.99);
}

TEST_F(StatusTest, HealCurseRevivedAndBadAmounts) {
    Status* hero = make(0.0, 100.0, TYPE::HERO, "player");
    hero->hit(60.0);
    shown.clear();
    // While curse is set an ordinary heal neither restores nor shows anything, so the hero stays
    // at 100 - 60 = 40.
    hero->curse = 1;
    hero->heal(30.0);
    EXPECT_DOUBLE_EQ(hero->hp(), 40.0);
    EXPECT_TRUE(shown.empty());
    hero->heal(30.0, true, false, true);  // forced
    EXPECT_DOUBLE_EQ(hero->hp(), 70.0);
    hero->curse = 0;
    shown.clear();
    hero->heal(500.0);  // shows what was asked, restores what fits
    EXPECT_DOUBLE_EQ(hero->hp(), 100.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0].number, 500.0);
    EXPECT_FALSE(shown[0].is_damage);

    int revived = 0;
    hero->revived.connect([&] { ++revived; });
    hero->hit(99.5);
    ASSERT_TRUE(hero->dying);
    // Reaches about 50 of 100, which is not enough: revived fires when the hero is full again, as
    // the next heal shows.
    hero->heal(50.0);
    EXPECT_EQ(revived, 0);
    hero->heal(100.0);
    EXPECT_EQ(revived, 1);

    const double before = hero->hp();
    hero->heal(-20.0);  // never a hidden hit
    EXPECT_DOUBLE_EQ(hero->hp(), before);
    // Refused as a bad amount instead of being taken as a full heal.
    hero->heal(std::numeric_limits<double>::infinity());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_DOUBLE_EQ(hero->hp(), before);
}

TEST_F(StatusTest, ExperienceCurve) {
    const std::pair<int, double> table[] = {{1, 9.0},      {2, 11.79},    {10, 77.35},    {20, 393.62},
                                            {32, 896.27},  {33, 905.45},  {34, 1045.80},  {50, 10489.62},
                                            {51, 10909.20}, {60, 15527.20}, {100, 74546.40}};
    for (const auto& [level, cost] : table) EXPECT_NEAR(Status::next_level(level), cost, 0.005) << level;
}

TEST_F(StatusTest, GainingExperienceAndLevels) {
    Status* hero = make(1.0, 10.0, TYPE::HERO, "player");
    hero->has_exp = true;
    std::vector<int> ups;
    int gains = 0;
    hero->level_up.connect([&](bool, int amount) { ups.push_back(amount); });
    hero->exp_gained.connect([&](double) { ++gains; });

    // Level 1 costs 9, so 20 leaves 11, short of the 11.79 for level 2, and one level is gained.
    hero->gain_exp(20.0, true, true);
    EXPECT_EQ(hero->level, 2);
    EXPECT_NEAR(hero->experience, 11.0, 1e-9);
    EXPECT_EQ(ups, std::vector<int>{1});
    EXPECT_EQ(gains, 0);
    EXPECT_EQ(hero->unused_point, 1);

    Status* other = make(1.0, 10.0, TYPE::HERO, "player");
    other->has_exp = true;
    // Crosses two thresholds in one call: 21 - 9 = 12, then 12 - 11.79 = 0.21 is carried into
    // level 3.
    other->gain_exp(21.0, true, true);
    EXPECT_EQ(other->level, 3);
    EXPECT_NEAR(other->experience, 0.21, 1e-9);

    other->gain_exp(1.0, true, true);
    EXPECT_NEAR(other->experience, 1.21, 1e-9);

    Status* no_exp = make(1.0, 10.0, TYPE::MONSTER);
    no_exp->gain_exp(100.0, true, true);
    EXPECT_EQ(no_exp->level, 1);
    EXPECT_DOUBLE_EQ(no_exp->experience, 0.0);
}

TEST_F(StatusTest, LevelLimitedModeCapsLevels) {
    svc().difficulty.set_mode("Level Limited", true);
    Status* hero = make(1.0, 10.0, TYPE::HERO, "player");
    hero->has_exp = true;
    hero->level = 19;
    std::vector<int> ups;
    hero->level_up.connect([&](bool, int amount) { ups.push_back(amount); });
    // The cap is 20, so a hero at 19 rises by one and gets one point, yet level_up reports the 2
    // levels asked for.
    hero->gain_level(2);
    EXPECT_EQ(hero->level, 20);
    EXPECT_EQ(hero->unused_point, 1);
    EXPECT_EQ(ups, std::vector<int>{2});
    // At the cap experience is still spent: two whole costs go, half a cost stays, and level_up
    // reports 2 although the level does not move.
    hero->gain_exp(Status::next_level(20) * 2.5, true, true);
    EXPECT_EQ(hero->level, 20);
    EXPECT_EQ(ups, (std::vector<int>{2, 2}));
    EXPECT_NEAR(hero->experience, Status::next_level(20) * 0.5, 1e-6);

    // One huge gain at the cap takes every threshold in one step and keeps the remainder.
    const double cost = Status::next_level(20);
    hero->experience = 0.0;
    ups.clear();
    hero->gain_exp(1e11, true, true);
    EXPECT_EQ(hero->level, 20);
    ASSERT_EQ(ups.size(), 1u);
    // At a cost of about 393.62 this is some 254 million levels, which still fits an int.
    EXPECT_EQ(ups[0], static_cast<int>(std::floor(1e11 / cost)));
    EXPECT_NEAR(hero->experience, std::fmod(1e11, cost), 1e-3);
    EXPECT_LT(hero->experience, cost);

    Status* low = make(1.0, 10.0, TYPE::HERO, "player");
    low->level = 15;
    // Boosted levels share the cap with real ones: 15 + 8 would be 23, so 5 are kept.
    low->set_boosted_level(8);
    EXPECT_EQ(low->boosted_level(), 5);
    low->set_boosted_level(3);
    EXPECT_EQ(low->boosted_level(), 3);
}

TEST_F(StatusTest, DamageLevelBonusAndCriticals) {
    Status* hero = make(10.0, 10.0, TYPE::HERO, "player");
    hero->level = 5;
    hero->set_boosted_level(2);
    EXPECT_DOUBLE_EQ(hero->mob_bonus(), 10.0 * 1.3);
    svc().all_boosts.add_boost(game::Boosts::DAMAGE_SCALE, 1.0);
    hero->buff_damage_scale = 1.5;
    // The buff, the level bonus and the doubled DAMAGE_SCALE multiply: 39 in total.
    EXPECT_DOUBLE_EQ(hero->damage(), 10.0 * 1.5 * 1.3 * 2.0);
    Status* monster = make(10.0, 10.0, TYPE::MONSTER);
    EXPECT_DOUBLE_EQ(monster->damage(), 10.0);  // the enemy reads no boosts

    hero->critical_chance = 0.3;
    hero->critical_damage = 2.0;
    EXPECT_DOUBLE_EQ(hero->all_critical_chance(), 0.3);
    EXPECT_DOUBLE_EQ(hero->critical_scale(), 2.0);
    // Squares both values: a chance of 0.3 becomes 0.09 and a scale of 2 becomes 4.
    hero->critical_again = true;
    EXPECT_NEAR(hero->all_critical_chance(), 0.09, 1e-12);
    EXPECT_DOUBLE_EQ(hero->critical_scale(), 4.0);
}

TEST_F(StatusTest, RatiosAndMaximumChanges) {
    // A maximum of 0 must give a ratio of 0, since 0 / 0 would be NaN.
    Status* block = make(1.0, 0.0, TYPE::MONSTER);
    EXPECT_DOUBLE_EQ(block->hp_ratio(), 0.0);
    EXPECT_DOUBLE_EQ(block->mp_ratio(), 0.0);
    Status* wall = make(0.0, 100.0, TYPE::CASTLE, "player");
    wall->hit(50.0);
    // A new maximum keeps the ratio, not the amount: 50 of 100 becomes 150 of 300, and the scale
    // of 2 then makes it 300 of 600.
    wall->set_max_hp(300.0);
    EXPECT_DOUBLE_EQ(wall->hp(), 150.0);
    wall->set_max_hp_scale(2.0);
    EXPECT_DOUBLE_EQ(wall->hp(), 300.0);
    wall->set_hp(10000.0);
    EXPECT_DOUBLE_EQ(wall->hp(), 600.0);
    EXPECT_TRUE(wall->full());
}

class RegenerationTest : public StatusTest {};

TEST_F(RegenerationTest, ManaStepsOnlyPastTheIntervalAndNotWhileDying) {
    Status* hero = make(1.0, 100.0, TYPE::HERO, "player");
    hero->init_mana(100.0, 1.0);
    hero->set_mp(0.0);
    svc().all_boosts.add_boost(game::Boosts::MP_REG, 0.5);
    ASSERT_TRUE(hero->is_processing());
    tree.step(0.2);  // exactly the interval: no step yet
    EXPECT_DOUBLE_EQ(hero->mp(), 0.0);
    // The step pays for the interval, not for the 0.21 s that passed: 0.3, not 0.315.
    tree.step(0.01);
    EXPECT_NEAR(hero->mp(), 0.3, 1e-12);  // 0.2 x (1.0 + 0.5)
    hero->dying = true;
    tree.step(0.25);
    EXPECT_NEAR(hero->mp(), 0.3, 1e-12);
}

TEST_F(RegenerationTest, HitPointStepsAndProcessing) {
    Status* idle = make(1.0, 100.0, TYPE::MONSTER);
    EXPECT_FALSE(idle->is_processing());
    svc().all_boosts.add_boost(game::Boosts::MP_REG, 5.0);  // mana boosts alone start nothing
    EXPECT_FALSE(idle->is_processing());

    Status* monster = make(1.0, 100.0, TYPE::MONSTER);
    monster->hit(50.0);
    monster->set_hp_regeneration(2.0);
    monster->set_hp_regeneration_percent(0.01);
    ASSERT_TRUE(monster->is_processing());
    // After 0.5 s nothing is due; the second call brings the total to 1.1 s and pays for one whole
    // second.
    monster->run_process(0.5);
    EXPECT_DOUBLE_EQ(monster->hp(), 50.0);
    monster->run_process(0.6);
    EXPECT_NEAR(monster->hp(), 53.0, 1e-9);  // 1 s x (2 + 0.01 x 100)
    monster->set_hp_regeneration(0.0);
    monster->set_hp_regeneration_percent(0.0);
    EXPECT_FALSE(monster->is_processing());
}

TEST_F(RegenerationTest, ReviveFillsInItsTimeAndFollowsAScaleChange) {
    Status* hero = make(1.0, 100.0, TYPE::HERO, "player");
    int revived = 0;
    hero->revived.connect([&] { ++revived; });
    hero->hit(100.0);
    ASSERT_TRUE(hero->dying);
    // Spreads the maximum over the time asked for: 100 / 4 = 25 points a second.
    hero->start_revive(4.0);
    EXPECT_DOUBLE_EQ(hero->extra_hp_regeneration, 25.0);
    for (int i = 0; i < 2; ++i) hero->run_process(1.01);
    hero->set_max_hp_scale(2.0);  // the revive restarts on the new maximum
    EXPECT_DOUBLE_EQ(hero->extra_hp_regeneration, 50.0);
    // Four steps of 50 cover the whole new maximum of 200, so the limit is enough from any
    // starting point.
    for (int i = 0; i < 4 && revived == 0; ++i) hero->run_process(1.01);
    EXPECT_TRUE(hero->full());
    EXPECT_GE(revived, 1);
    hero->stop_revive();
    EXPECT_FALSE(hero->is_processing());

    Status* cursed = make(1.0, 100.0, TYPE::HERO, "player");
    cursed->hit(100.0);
    // Blocks the revive as well; at 100 points a second a single step would have filled the hero.
    cursed->curse = 1;
    cursed->start_revive(1.0);
    for (int i = 0; i < 3; ++i) cursed->run_process(1.01);
    EXPECT_DOUBLE_EQ(cursed->hp(), 0.01);
}

TEST_F(RegenerationTest, SlowFramesCatchUpWithoutGrowingBacklog) {
    Status* monster = make(1.0, 1000.0, TYPE::MONSTER);
    monster->set_hp(0.5);
    monster->set_hp_regeneration(10.0);
    monster->hp_reg_interval = 0.5;
    monster->init_mana(100.0, 1.0);
    monster->set_mp(0.0);
    // The HP steps of 10 x 0.5 = 5 are paid in full; mana pays eight of its ten, 1.6 instead of
    // 2.0.
    monster->run_process(2.05);  // four HP steps and ten mana steps are due at once
    EXPECT_NEAR(monster->hp(), 0.5 + 4 * 5.0, 1e-9);
    EXPECT_NEAR(monster->mp(), 8 * 0.2, 1e-9);  // capped at 8 steps a frame
    // Ten seconds make far more steps due than one frame may pay. The surplus has to be dropped,
    // or the timers would climb past one interval.
    for (int i = 0; i < 100; ++i) monster->run_process(10.0);
    EXPECT_LE(monster->time_mp, monster->mp_reg_interval);
    EXPECT_LE(monster->time_hp, monster->hp_reg_interval);
}

TEST_F(RegenerationTest, ReleasedBlocksStopAndWaitInThePool) {
    auto* owner = tree.root()->make_child<engine::Node>("Owner");
    auto* block = owner->make_child<Status>(1.0, 10.0);
    block->set_hp_regeneration(1.0);
    ASSERT_TRUE(block->is_processing());
    engine::Weak<Status> held(block);
    // Moves the block out of the tree and into the pool without destroying it.
    block->wait_to_recycle();
    ASSERT_TRUE(held.valid());
    EXPECT_TRUE(held->dead());
    EXPECT_FALSE(held->is_processing());
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(svc().pool.extra_count(), 1);
    // A waiting block takes a new rate without starting to process.
    held->set_hp_regeneration(5.0);
    EXPECT_FALSE(held->is_processing());
    svc().pool.clean(false);
    // Cleaning the pool has ended the block's life once this returns, so block dangles and held is
    // the one to ask.
    end_frame();
    EXPECT_FALSE(held.valid());
}

}  // namespace
