/*
 * Pins down how the boost registry turns additions into the numbers that fights read. The tests
 * reach the registry through the shared services of the fixture, feed it plain boosts, relics,
 * badges, statues, research or weather, and compare the stored values and the queries built on
 * them. A reset rebuilds the values from lasting sources, while additions made between start_run
 * and end_run survive it. Signals from other services can trigger that rebuild, so a test sets its
 * inputs first and emits afterwards. Expected values are worked out by hand from the stacking rule
 * of the key, so a changed rule or start value shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/signal_registry.hpp"
#include "engine/i18n/translations.hpp"
#include "fakes/fake_castle.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/global.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"

namespace {

using namespace game::Boosts;
using game::AllBoosts;
using game::Elements::E;
using game::svc;

class AllBoostsTest : public game::fakes::ServicesTest {
protected:
    // The translation table outlives the fixture, so rows loaded by one test are dropped before
    // the next one reads a text.
    ~AllBoostsTest() override { engine::translations().clear(); }
    AllBoosts& boosts() { return svc().all_boosts; }
    // Puts the header line in front, so callers pass bare rows that end in newlines. A failed load
    // leaves this helper but not the calling test, since ASSERT returns from the function it
    // stands in.
    void translate(std::string_view rows) {
        ASSERT_TRUE(engine::translations().load_csv_text(std::string("keys,en\n") + std::string(rows), "test").ok());
    }
    // Replaces the castle whose heroes the queries look at. The set drops duplicate names and
    // sorts them, so the order in a caller's list does not reach the fake castle. The old castle
    // is queued for deletion, and the global pointer moves to the new one before the call returns.
    void heroes_fighting(std::set<std::string> keys) {
        if (castle_) castle_->queue_free();
        castle_ = svc().tree().root()->make_child<game::fakes::FakeCastle>(
            std::vector<std::string>(keys.begin(), keys.end()));
        svc().global.castle = castle_;
    }
    // Not owned: the node belongs to the tree's root, and the pointer is kept to retire this
    // castle when another replaces it.
    game::fakes::FakeCastle* castle_ = nullptr;
};

// A key's enum value doubles as its row index, so the order of the table and of the enum must
// agree. Adding or removing a boost means changing the count below as well.
TEST_F(AllBoostsTest, TableHasEveryKeyWithItsStartValue) {
    EXPECT_EQ(COUNT, 89u);
    std::set<std::string_view> texts;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const Row& row = BOOSTS[i];
        EXPECT_TRUE(texts.insert(row.key).second) << row.key;
        // Sums start at 0 and factors at 1, so an untouched boost has no effect.
        EXPECT_TRUE(row.start == 0.0 || row.start == 1.0) << row.key;
        EXPECT_EQ(boosts().boosts()[i], row.start) << row.key;
        EXPECT_EQ(find(row.key), static_cast<Key>(i));
    }
    // Key texts are matched letter for letter. The table holds this spelling, so the tidier one on
    // the next line finds nothing, and changing the text would change every lookup by name.
    EXPECT_EQ(find("ligthing_slplit"), LIGHTING_SPLIT);
    EXPECT_EQ(find("lighting_split"), std::nullopt);
    // Normal and Absolute are left out here. The six listed elements must have a boost key,
    // because the result is dereferenced without a check.
    for (E e : {E::Earth, E::Wind, E::Water, E::Fire, E::Light, E::Dark})
        EXPECT_TRUE(find(*game::Elements::boost_key(e)).has_value());
    EXPECT_EQ(stacking(HP_REG_REDUCE), Stacking::FixedGrowth);
    EXPECT_DOUBLE_EQ(row(HP_REG_REDUCE).growth, -0.1);
}

// Three rules show in the results: a key may multiply by one plus the value, multiply by the value
// itself, or add it to the start value.
TEST_F(AllBoostsTest, AdditionsStackByTheKeysRule) {
    struct Case {
        Key key;
        double v;
        double after_two;
    };
    // ALL_SKILL_POWER gives 1.5 x 1.5 = 2.25, MAX_HP_ENEMY 0.8 x 0.8 = 0.64, DAMAGE_SCALE 1 + 0.1
    // + 0.1 = 1.2, HP_REG_REDUCE 1 - 0.1 - 0.1 = 0.8 and CLOSE_PORTALS 0 + 0.7 + 0.7 = 1.4.
    const Case cases[] = {{ALL_SKILL_POWER, 0.5, 2.25}, {MAX_HP_ENEMY, 0.8, 0.64}, {DAMAGE_SCALE, 0.1, 1.2},
                          {HP_REG_REDUCE, -0.1, 0.8},   {CLOSE_PORTALS, 0.7, 1.4}};
    for (const Case& c : cases) {
        boosts().add_boost(c.key, c.v);
        boosts().add_boost(c.key, c.v);
        EXPECT_NEAR(boosts().value(c.key), c.after_two, 1e-12) << key_text(c.key);
        // Additions belong to the player's side; the enemy still reads the start value from the
        // table.
        EXPECT_DOUBLE_EQ(boosts().value(c.key, game::Side::ENEMY), row(c.key).start);
    }
    // An unknown text key is reported with one warning and otherwise ignored, so the registry goes
    // on working for the next addition.
    boosts().add_boost("no_such_key", 1.0);
    EXPECT_EQ(log.warnings().size(), 1u);
    boosts().add_boost("fire", 0.25);
    EXPECT_DOUBLE_EQ(boosts().value(FIRE), 0.25);
}

// The level scales the value first and the result is then added once. ALL_SKILL_POWER at 0.5 and
// level 2 therefore gives 1 + 0.5 x 2 = 2.0, not the 2.25 of two separate additions.
TEST_F(AllBoostsTest, RelicValuesScaleToTheRelicLevel) {
    struct Case {
        Key key;
        double v;
        int level;
        double expected;
    };
    // SUMMON_COUNT grows with the level, 1.0 x 3 = 3, and level 0 adds nothing. MAX_HP_ENEMY takes
    // a power, 0.9 x 0.9 = 0.81. HP_REG_REDUCE moves by its fixed growth for each level after the
    // first: 0.9 - 0.1 x 2 = 0.7, added to the start value of 1.
    const Case cases[] = {{CLOSE_PORTALS, 0.5, 3, 1.0}, {SUMMON_COUNT, 1.0, 3, 3.0},  {SUMMON_COUNT, 1.0, 0, 0.0},
                          {MAX_HP_ENEMY, 0.9, 2, 0.81}, {HP_REG_REDUCE, 0.9, 3, 1.0 + 0.7}, {ALL_SKILL_POWER, 0.5, 2, 2.0}};
    for (const Case& c : cases) {
        boosts().reset();
        boosts().add_relic(c.key, c.v, c.level);
        EXPECT_NEAR(boosts().value(c.key), c.expected, 1e-12) << key_text(c.key) << " L" << c.level;
    }
    boosts().add_relic("rarity", 3.0, 2);  // a relic column that is no boost: skipped silently
    // Here add_relic differs from add_boost, which warns about a text key it does not know.
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(AllBoostsTest, StatueAndRelicKindFactors) {
    // The building's level is the exponent of the statue factor: 1.1 to the power of 5 is 1.61051.
    svc().building_boosts.level_up_building("Power", 5);
    boosts().add_relic(STATUE_BOOST, 0.1, 1);
    EXPECT_NEAR(boosts().statues_boost(), 1.61051, 1e-12);
    // The entry with the value 0 counts as a kind too: 1 + 0.5 x 2 = 2.0, and 2.0 to the power of
    // 3 is 8.
    svc().relics.relics = {{"a", 0}, {"b", 2}, {"c", 1}};
    boosts().add_relic(RELIC_BOOST, 0.5, 2);  // 2.0 over three kinds
    EXPECT_NEAR(boosts().relic_boost(), 8.0, 1e-12);
    // The building level and the relic list stay as they were. Both factors fall back to 1 because
    // their base is 1 again, whatever the exponent.
    boosts().reset();
    EXPECT_DOUBLE_EQ(boosts().statues_boost(), 1.0);
    EXPECT_DOUBLE_EQ(boosts().relic_boost(), 1.0);
}

// The registry is never told to reset here. It listens to the other services, so the badge, ball,
// statue and copy data must all be in place before the signal is emitted.
TEST_F(AllBoostsTest, ResetReadsStatuesBadgesBallAndRanks) {
    game::Ascensions& a = svc().ascensions;
    a.BADGES["PRIDE"] = {ALL_SKILL_POWER, 1.0};
    a.badges["PRIDE"] = 2;
    a.ball_level = 3;
    svc().building_boosts.set_value("statue_fire_damage", 0.3);
    svc().heroes.excess_copy = 27000;  // a copy factor of 3
    a.badge_changed.emit();  // the registry rebuilds on it
    EXPECT_DOUBLE_EQ(boosts().value(ALL_SKILL_POWER), 12.0);
    EXPECT_NEAR(boosts().value(ALL_ELEMENT), 0.3, 1e-12);
    // The statue's 0.3 arrives under the element's own key.
    EXPECT_DOUBLE_EQ(boosts().value(FIRE), 0.3);
    EXPECT_NEAR(boosts().heroes_boost(), 3.0, 1e-12);
    svc().heroes.excess_copy = 9000;
    // The hero factor has its own signal, so a change in copies reaches it without a badge change.
    svc().heroes.refresh_boost.emit();
    EXPECT_NEAR(boosts().heroes_boost(), 2.0, 1e-12);
}

TEST_F(AllBoostsTest, ChangeSignalsFireOnAdditionsOnly) {
    int castle = 0, speed = 0;
    boosts().castle_hp_boost_changed.connect([&] { ++castle; });
    auto named = svc().named_signals.connect("game_speed_changed", [&](const engine::SignalArgs&) { ++speed; });
    ASSERT_TRUE(named.ok());
    // An addition of 0 is still an addition and is announced. CASTLE_HP_REG shares the castle
    // signal, which makes two calls in total, while FIRE raises neither of the two counted
    // signals.
    boosts().add_boost(CASTLE_HP, 0.0);
    boosts().add_boost(CASTLE_HP_REG, 1.0);
    boosts().add_boost(GAME_SPEED, 1.0);
    boosts().add_boost(FIRE, 1.0);
    EXPECT_EQ(castle, 2);
    EXPECT_EQ(speed, 1);
    // The rebuild leaves the castle signal silent, so a listener that caches a value cannot count
    // on this signal to hear of a reset.
    boosts().reset();
    EXPECT_EQ(castle, 2);
    for (auto name : {"game_speed_changed", "castle_hp_boost_changed", "hero_hp_reg_changed", "ammo_max_changed",
                      "more_hero_changed"})
        EXPECT_TRUE(svc().named_signals.has(name)) << name;
}

// A boost can be heard through the registry's own signal member or through the name registry. Both
// must fire exactly once per addition, or listeners of one kind would fall behind the other.
TEST_F(AllBoostsTest, EveryTableSignalIsHeardByNameAndByMember) {
    struct Case {
        Key key;
        // A reference, so that the test connects to the registry's own signal.
        engine::Signal<>& member;
        std::string_view name;
    };
    const Case cases[] = {
        {GAME_SPEED, boosts().game_speed_changed, GAME_SPEED_CHANGED},
        {CASTLE_HP, boosts().castle_hp_boost_changed, CASTLE_HP_BOOST_CHANGED},
        {HERO_HP_REG, boosts().hero_hp_reg_changed, HERO_HP_REG_CHANGED},
        {AMMO_RELOAD, boosts().ammo_max_changed, AMMO_MAX_CHANGED},
        {MORE_HERO, boosts().more_hero_changed, MORE_HERO_CHANGED},
    };
    for (const Case& c : cases) {
        // The counters are declared before the scoped connections, so the connections are cut
        // first when a round ends. A later round then cannot call a lambda whose counters are
        // gone.
        int by_member = 0, by_name = 0;
        engine::ScopedConnection member = c.member.connect([&] { ++by_member; });
        auto named = svc().named_signals.connect(c.name, [&](const engine::SignalArgs& args) {
            EXPECT_TRUE(args.empty());
            ++by_name;
        });
        ASSERT_TRUE(named.ok()) << c.name;
        engine::ScopedConnection scoped = *named;
        boosts().add_boost(c.key, 0.5);
        EXPECT_EQ(by_member, 1) << c.name;
        EXPECT_EQ(by_name, 1) << c.name;
    }
}

TEST_F(AllBoostsTest, WeatherBonusFollowsSeasonAndDay) {
    int changes = 0;
    boosts().weather_changed.connect([&] { ++changes; });
    svc().weather.color_index = 1;
    // Without research the list stays empty, yet the signal still goes out: this call is the first
    // of the two changes counted below.
    boosts().emit_weather_changed();
    EXPECT_TRUE(boosts().element_boost().empty());  // no research
    svc().global_tree.set_row("weather_effect", {1.0, 0.0, false});
    svc().global_tree.set_row("weather_effect_scale", {1.0, 0.0, false});
    boosts().emit_weather_changed();
    // The order of the pairs is part of the comparison. Elements without a bonus stay in the list
    // with 0, and Normal is not in it at all, so a query for it gives 0.
    const std::vector<std::pair<E, double>> summer_day = {{E::Wind, 0.0}, {E::Fire, 0.2}, {E::Earth, 0.0},
                                                           {E::Water, 0.0}, {E::Light, 0.2}, {E::Dark, -0.1}};
    EXPECT_EQ(boosts().element_boost(), summer_day);
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(boosts().element(E::Fire, "enemy"), 0.2);  // both sides
    EXPECT_DOUBLE_EQ(boosts().element(E::Normal, "player"), 0.0);
    svc().global_tree.set_row("day_night", {1.0, 0.0, false});
    svc().weather.change_day();  // night: the registry listens to the turn
    // Night swaps the two: Dark takes the 0.2 that Light had, and Light the -0.1. No explicit emit
    // is needed after the change of day.
    EXPECT_DOUBLE_EQ(boosts().weather_bonus(E::Dark), 0.2);
    EXPECT_DOUBLE_EQ(boosts().weather_bonus(E::Light), -0.1);
    // Outside a run a reset drops the weather bonuses; during a run they are computed again.
    boosts().reset();
    EXPECT_TRUE(boosts().element_boost().empty());
}

// Adds nothing to its base but a suite name, so the run tests can be selected on their own.
class RunJournalTest : public AllBoostsTest {};

TEST_F(RunJournalTest, ResetDuringARunKeepsTheRunsAdditions) {
    game::Ascensions& a = svc().ascensions;
    a.BADGES["GREED"] = {BADGE_GOLD_GAIN, 0.5};
    svc().global_tree.set_row("weather_effect", {1.0, 0.0, false});
    svc().global_tree.set_row("weather_effect_scale", {1.0, 0.0, false});

    // Opens the run. What is added from here on has to survive the reset that the fallen boss
    // causes further down.
    boosts().start_run();
    boosts().add_boost(DAMAGE_SCALE, 0.3);          // a team
    boosts().add_relic(MAX_HP_ENEMY, 0.9, 2);       // a relic
    // The handle that comes back is the only thing take_back needs to undo this one change.
    const auto gold = boosts().change_boost(MONSTER_GOLD_BOOST, AllBoosts::Change::Multiply, 2.0);
    const auto reflect = boosts().change_boost(CASTLE_REFLECT, AllBoosts::Change::Add, 0.4);
    // Undone before the reset, so the reset must not bring it back: the value is expected at 0,
    // not 0.4.
    boosts().take_back(reflect);

    // The new badge brings its gain to 1 + 0.5 = 1.5, which comes from the rebuild and not from
    // the run's own additions.
    a.defeat("GREED");  // a sin boss falls mid-battle
    EXPECT_DOUBLE_EQ(boosts().value(BADGE_GOLD_GAIN), 1.5);
    EXPECT_DOUBLE_EQ(boosts().value(DAMAGE_SCALE), 1.3);
    EXPECT_NEAR(boosts().value(MAX_HP_ENEMY), 0.81, 1e-12);
    EXPECT_DOUBLE_EQ(boosts().value(MONSTER_GOLD_BOOST), 2.0);
    EXPECT_DOUBLE_EQ(boosts().value(CASTLE_REFLECT), 0.0);
    EXPECT_FALSE(boosts().element_boost().empty());  // weather recomputed

    boosts().take_back(gold);  // the effect ends after the reset: back to its start, not below
    EXPECT_DOUBLE_EQ(boosts().value(MONSTER_GOLD_BOOST), 1.0);

    // The run must be closed before the reset. With the run still open, the damage scale would
    // come back as 1.3; the badge stays, because it is not part of the run.
    boosts().end_run();
    boosts().reset();
    EXPECT_DOUBLE_EQ(boosts().value(DAMAGE_SCALE), 1.0);
    EXPECT_DOUBLE_EQ(boosts().value(BADGE_GOLD_GAIN), 1.5);

    // A multiplication by 0 is refused with a warning, and the handle 0 stands for no change made.
    EXPECT_EQ(boosts().change_boost(MONSTER_EXP_SCALE, AllBoosts::Change::Multiply, 0.0), 0u);
    EXPECT_EQ(log.warnings().size(), 1u);
    const auto set = boosts().change_boost(SWIPE_CRITICAL_CHANCE, AllBoosts::Change::Set, 0.3);
    EXPECT_DOUBLE_EQ(boosts().value(SWIPE_CRITICAL_CHANCE), 0.3);
    boosts().take_back(set);
    boosts().take_back(set);  // a second take-back does nothing
    EXPECT_DOUBLE_EQ(boosts().value(SWIPE_CRITICAL_CHANCE), 0.0);
}

TEST_F(AllBoostsTest, EnemySideReadsStartOrNeutralValues) {
    svc().global_tree.set_row("global_damage", {1.0, 0.0, false});
    svc().building_boosts.set_value("statue_critical_damage", 0.5);
    // The same 0.5 goes into every key, so a boost that leaked to the enemy would show as a shift
    // in the values below.
    for (Key k : {DAMAGE_SCALE, CRITICAL_CHANCE, CRITICAL_DAMAGE, ATTACK_SPEED_SCALE, MP_REG, FIRE, ALL_ELEMENT})
        boosts().add_boost(k, 0.5);
    EXPECT_DOUBLE_EQ(boosts().damage_scale("enemy"), 1.0);
    EXPECT_DOUBLE_EQ(boosts().damage_scale("player"), 1.5);
    EXPECT_DOUBLE_EQ(boosts().attack_speed_scale("enemy"), 1.0);
    EXPECT_DOUBLE_EQ(boosts().critical_chance("enemy"), 0.0);
    EXPECT_DOUBLE_EQ(boosts().critical_damage("enemy"), 0.0);  // the statue is the player's alone
    // The boost's 0.5 and the statue's 0.5 add up to 1.0.
    EXPECT_DOUBLE_EQ(boosts().critical_damage("player"), 1.0);
    EXPECT_DOUBLE_EQ(boosts().mana_reg("enemy"), 0.0);
    EXPECT_DOUBLE_EQ(boosts().element(E::Fire, "enemy"), 0.0);
    // The element's own 0.5 and the 0.5 for all elements are added together.
    EXPECT_DOUBLE_EQ(boosts().element(E::Fire, "player"), 1.0);
    boosts().add_boost(DAMAGE_FLOATING, 0.5);
    EXPECT_DOUBLE_EQ(boosts().move_type_damage_scale(true, "enemy"), 0.5);
    EXPECT_DOUBLE_EQ(boosts().move_type_damage_scale(true, "player"), 1.0);
}

TEST_F(AllBoostsTest, RunQueries) {
    game::Difficulty& d = svc().difficulty;
    boosts().add_boost(BADGE_SAVE_THE_WORLD, 3.0);
    d.max_reached_wave = 100;
    // The mode comes before the wave number, so that the waves asked for below exist in it.
    d.set_mode(game::Difficulty::INFINITE, true);  // waves past the normal last one
    d.set_wave(60);
    EXPECT_NEAR(boosts().game_speed(), 0.5 + 1.4, 1e-12);
    // With 100 as the furthest wave reached, the extra 1.4 still counts at wave 60 and is gone at
    // 70.
    d.set_wave(70);
    EXPECT_NEAR(boosts().game_speed(), 0.5, 1e-12);
    boosts().add_boost(BADGE_SAVE_THE_WORLD, 3.0);
    EXPECT_DOUBLE_EQ(boosts().save_the_world_max(), 2.0);
    EXPECT_DOUBLE_EQ(boosts().save_the_world_until(), 0.8);

    // Both queries stop at a floor of 0.1: 1 - 0.95 would leave 0.05, and 1 - 1.2 would be
    // negative.
    boosts().add_boost(SLOW_DOWN_ENEMIES, 0.95);
    EXPECT_DOUBLE_EQ(boosts().slow_down_enemies(), 0.1);
    boosts().add_boost(SHORTER_WAVE_TIME, 1.2);
    EXPECT_DOUBLE_EQ(boosts().shorter_wave_time(), 0.1);
    boosts().add_boost(MORE_HERO, 0.5);
    // Half a hero counts as none. With the second addition there is one more hero, and the query
    // for fighting alone counts it too.
    EXPECT_EQ(boosts().more_hero(), 0);
    boosts().add_boost(MORE_HERO, 1.5);
    EXPECT_EQ(boosts().more_hero(), 1);
    EXPECT_EQ(boosts().more_hero_fight_alone(), 1);
    // The regeneration factor shrinks with its levels and, used up, leaves none (not all of it).
    EXPECT_DOUBLE_EQ(boosts().hp_reg_reduced(), 1.0);
    // 1.0 - 0.7 leaves 0.3. The next step would reach -0.1 and is held at 0, and going further
    // down changes nothing.
    boosts().add_boost(HP_REG_REDUCE, -0.7);
    EXPECT_NEAR(boosts().hp_reg_reduced(), 0.3, 1e-12);
    boosts().add_boost(HP_REG_REDUCE, -0.4);
    EXPECT_DOUBLE_EQ(boosts().hp_reg_reduced(), 0.0);
    boosts().add_boost(HP_REG_REDUCE, -1.0);
    EXPECT_DOUBLE_EQ(boosts().hp_reg_reduced(), 0.0);

    boosts().add_boost(BOSS_CHANCE, 0.2);
    boosts().add_boost(FINN_SPEED, 0.5);
    // The chance is stored already but stays without effect until the right heroes fight.
    EXPECT_DOUBLE_EQ(boosts().boss_chance(), 0.0);
    heroes_fighting({"Orc Hunter", "Wind Master"});
    EXPECT_DOUBLE_EQ(boosts().boss_chance(), 0.2);
    // The one FINN_SPEED addition raises movement and attack speed alike, 1 + 0.5 each.
    EXPECT_DOUBLE_EQ(boosts().move_speed_scale("player"), 1.5);
    EXPECT_DOUBLE_EQ(boosts().attack_speed_scale("player"), 1.5);
}

TEST_F(AllBoostsTest, MonsterResistancesAtTheTopDifficulty) {
    svc().difficulty.set_max_available_difficulty(9);
    svc().difficulty.set_difficulty(9);
    game::Elements::Dict row{};
    const auto monster = game::Elements::resistance(row, false);
    const auto boss = game::Elements::resistance(row, true);
    for (E e : game::Elements::ALL) {
        // Normal and Absolute get no resistance from the difficulty; the other elements get 0.3,
        // or 0.4 on a boss.
        const double expected = (e == E::Normal || e == E::Absolute) ? 0.0 : 0.3;
        EXPECT_NEAR(monster[game::Elements::index(e)], expected, 1e-12);
        EXPECT_NEAR(boss[game::Elements::index(e)], expected == 0.0 ? 0.0 : 0.4, 1e-12);
    }
    boosts().add_boost(ELEMENT_RESISTANCE_REDUCE, 0.1);
    row[game::Elements::index(E::Fire)] = -0.5;
    row[game::Elements::index(E::Absolute)] = 0.9;
    const auto reduced = game::Elements::resistance(row, false);
    // The row's own -0.5 is not lifted by the difficulty's 0.3, and the reduction still applies:
    // -0.5 - 0.1 = -0.6. Water has no value of its own and gives 0.3 - 0.1 = 0.2.
    EXPECT_NEAR(reduced[game::Elements::index(E::Fire)], -0.6, 1e-12);
    EXPECT_NEAR(reduced[game::Elements::index(E::Water)], 0.2, 1e-12);
    // The 0.9 in the row is discarded: nothing resists absolute damage.
    EXPECT_DOUBLE_EQ(reduced[game::Elements::index(E::Absolute)], 0.0);

    game::Elements::Dict hero{};
    hero[game::Elements::index(E::Fire)] = 7.0;
    hero[game::Elements::index(E::Water)] = -1.0;
    const auto b = game::Elements::boost(hero);
    // A hero's element boost is capped at 5, while -1 passes through unchanged.
    EXPECT_DOUBLE_EQ(b[game::Elements::index(E::Fire)], 5.0);
    EXPECT_DOUBLE_EQ(b[game::Elements::index(E::Water)], -1.0);
}

TEST_F(AllBoostsTest, BonusTexts) {
    translate(
        "BOOST_ABSOLUTE,+%s%% absolute\n"
        "STATUE_BOOST_DESP,statues x%s\n"
        "BOSS_DAMAGE,+%s%% on bosses\n"
        "MAX_HP_ENEMY,enemy HP x%s\n"
        "HERO_COUNT_ON_BATTLE,+%s hero\n"
        "EVEN_AT_FIGHT_ALONE,even alone\n"
        "CASTLE_ARMOR,armor\n");
    // The bonus does not grow evenly with the members: four give 15, not four times the 5 of one.
    EXPECT_EQ(boosts().team_description("TEAM_ONE", false, 4), "+15% absolute");
    EXPECT_EQ(boosts().team_description("TEAM_ONE", false, 1), "+5% absolute");
    // Three members multiply twice: 1.1 x 1.1.
    EXPECT_EQ(boosts().team_description("TEAM_NORMAL", false, 3), "+21% on bosses");
    // The text shows the effect at the given level: 1 + 0.1 x 2 = 1.2.
    EXPECT_EQ(boosts().boost_description(STATUE_BOOST, 0.1, 2.0), "statues x1.2");
    // 0.9 x 0.9 = 0.81 is shown times 100.
    EXPECT_EQ(boosts().boost_description(MAX_HP_ENEMY, 0.9, 2.0), "enemy HP x81");
    // A text without a placeholder comes out as it is, and the value is not shown.
    EXPECT_EQ(boosts().boost_description(CASTLE_ARMOR, 3.0), "armor");
    // Colour tags surround the number, so the test looks for pieces instead of the whole line. A
    // value of 2.0 reads as one hero plus the extra line, in step with the more_hero query.
    const std::string more = boosts().boost_description(MORE_HERO, 2.0);  // a bolded placeholder
    EXPECT_NE(more.find("]1[/color]"), std::string::npos) << more;
    EXPECT_NE(more.find(" hero\neven alone"), std::string::npos) << more;
    EXPECT_EQ(boosts().boost_description(MORE_HERO, 0.5).find("even alone"), std::string::npos);
    EXPECT_EQ(boosts().team_description("TEAM_NOBODY"), "");
}

TEST_F(AllBoostsTest, WeatherPanelText) {
    translate("WEATHER_TEXT,%s %s\nSUMMER,Summer\nDAY,Day\nFIRE,Fire\nLIGHT,Light\nDARK,Dark\n");
    svc().global_tree.set_row("weather_effect", {1.0, 0.0, false});
    svc().global_tree.set_row("weather_effect_scale", {1.0, 0.0, false});
    svc().weather.color_index = 1;
    // The panel reads the stored bonuses, so they are computed after the research and the season
    // are set.
    boosts().emit_weather_changed();
    const std::string text = boosts().weather_info();
    // A reverse search limited to position 0 matches just a text that begins with this heading.
    EXPECT_EQ(text.rfind("[center][i]Summer Day[/i]\n", 0), 0u) << text;
    // Fire and Light show the same +20%, so the second search starts behind the first hit.
    const auto fire = text.find("+20%"), light = text.find("+20%", fire + 1), dark = text.find("-10%");
    EXPECT_NE(fire, std::string::npos);
    EXPECT_NE(light, std::string::npos);
    EXPECT_GT(dark, light);
    EXPECT_LT(text.find("Fire"), text.find("Light"));
    EXPECT_EQ(text.find("Wind"), std::string::npos);
    EXPECT_EQ(boosts().season_text(), "Summer");
}

}  // namespace
