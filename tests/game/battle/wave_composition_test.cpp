/*
 * Follows a battle wave from its difficulty settings to its end: kinds and bosses are chosen from
 * the catalogues and the monster table, built into monsters with scaled numbers, counted while
 * they live and paid for when they are removed. The fixture's helpers set the shared services
 * first, because a monster takes its numbers from the difficulty and wave in force when it is
 * drawn. Tests then draw with next(), usually after start_wave(), and listen to show_boss,
 * wave_finished and die. A wave's end is reported a frame after its last removal, so those tests
 * call end_frame() before they expect it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/skins.hpp"
#include "tests/fakes/fake_castle.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

// A running set of services with the shipped monster table, and the levers a wave depends on.
class WaveTest : public fakes::ServicesTest {
protected:
    MonsterManager& mm() { return svc().monster_manager; }
    Difficulty& d() { return svc().difficulty; }

    // Unlocks up to the index and plays it.
    void index(int i, int unlocked = -1) {
        // Taking the maximum means the unlocked difficulty is never lowered here. It is raised
        // before the index is set, and the default of -1 simply leaves the index to decide.
        d().set_max_available_difficulty(std::max({i, unlocked, d().max_available_difficulty()}));
        d().set_difficulty(i);
        ASSERT_EQ(d().difficulty(), i);
    }
    void wave(int w) {
        d().set_wave(w);
        // Catches a wave that was not taken over as given. The tests that go to wave 40 and beyond
        // switch INFINITE on first. A failed ASSERT leaves this helper only, not the calling test.
        ASSERT_EQ(d().wave(), w);
    }
    // The developer console's kind choice, which replaces the drawn kind.
    void force(std::string_view monster, std::string_view boss = {}) {
        debug_display_on();
        svc().test.set_test(true);
        svc().test.default_monster = std::string(monster);
        svc().test.default_boss = std::string(boss);
    }
    // The tuning factor that gives the current wave n normal monsters.
    void normal_count(int n) {
        const double s = d().difficulty_to_scale();
        // Dividing by the power of the wave cancels the wave's growth and leaves n + 0.5, so
        // cutting off the fraction gives n with room for rounding errors on both sides. For 18
        // monsters on wave 5 the factor is 18.5 / 6^(0.2 + 0.02s). The wave and difficulty must
        // therefore be set before this call, and changing them later changes the count.
        d().monster_amount_factor = (n + 0.5) / std::pow(d().wave() + 1, 0.2 + 0.02 * s);
        ASSERT_EQ(d().monster_count(), n);
    }
    void research(std::string_view key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // Normal monsters turn elite at random; a boost of +100 % (or -100 %) settles it.
    void elite(bool on) { svc().all_boosts.change_boost(Boosts::ELITE_CHANCE, AllBoosts::Change::Set, on ? 1.0 : -1.0); }
    double level(const Monster& m, std::string_view special) {
        for (const auto& [key, v] : m.buffs)
            if (key == special) return v;
        // Marks a talent the monster does not have at all, which keeps it apart from a talent held
        // at level 0, as split children have.
        return -100.0;
    }
    double kills() { return svc().records.value(Records::MISCS::ENEMY_KILLED); }
};

// ---- Catalogue ------------------------------------------------------------------------------

TEST(MonsterCatalogue, FourCataloguesInOrderWithTheirNamingRule) {
    struct Case {
        const Monsters::Catalogue& c;
        std::vector<std::string_view> keys;
    } cases[] = {
        {Monsters::MONSTERS(),
         {"slime", "skeleton", "crab", "cobra", "white_rabbit", "black_rabbit", "long_tongue", "dino_water", "dino_fire",
          "dino_wind", "dino_earth", "dino_light", "dino_dark", "eye_ball", "dark_mage", "imp"}},
        {Monsters::RARE_MONSTERS(), {"loot_goblin"}},
        {Monsters::BOSSES(),
         {"boss_slime", "boss_golem", "boss_ghoul", "boss_soul_slayer", "boss_cyclops", "boss_goblin_rider"}},
        {Monsters::RARE_BOSSES(),
         {"boss_greed", "boss_envy", "boss_wrath", "boss_sloth", "boss_gluttony", "boss_lust", "boss_pride",
          "boss_maou", "boss_dragon"}},
    };
    for (const Case& c : cases) {
        // Collected in catalogue order and compared as a whole, so a reordered catalogue fails
        // just like one with a missing or extra kind.
        std::vector<std::string_view> keys;
        for (const auto& e : c.c) {
            keys.push_back(e.key);
            std::string upper;
            // The cast to unsigned char matters because std::toupper is undefined for negative
            // values, which a plain char may hold.
            for (char ch : e.key) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // The shown name is the key in capitals, with the slime king as the one exception:
            // "dino_water" gives "DINO_WATER" and the description "DINO_WATER_DESP".
            EXPECT_EQ(e.show_name, e.key == "boss_slime" ? "SLIME_KING" : upper);
            EXPECT_EQ(e.description, std::string(e.show_name) + "_DESP");
            EXPECT_FALSE(e.always_show) << e.key;
            EXPECT_FALSE(e.skill.empty()) << e.key;
        }
        EXPECT_EQ(keys, c.keys);
    }
    // Sin bosses name their sin and timeline; both "skeleton warrior" skins are sold.
    const auto* pride = Monsters::find(Monsters::RARE_BOSSES(), "boss_pride");
    EXPECT_EQ(pride->sin, "pride");
    EXPECT_EQ(pride->ascension, 4);
    EXPECT_EQ(Monsters::find_entry("skeleton")->skins.at(0).price, 100);
    EXPECT_EQ(Monsters::find_entry("boss_slime")->skins.at(0).price, 200);
    EXPECT_EQ(Monsters::find_entry("nope"), nullptr);
    EXPECT_EQ(MonsterManager::show_name("boss_slime"), "SLIME_KING");
    // A key outside the catalogues still gets a readable name: underscores become spaces and each
    // word gets a capital.
    EXPECT_EQ(MonsterManager::show_name("unknown_thing"), "Unknown Thing");
}

TEST(MonsterCatalogue, MutationTableInTableOrderWithItsDefaults) {
    struct Row {
        std::string_view key;
        double min, grow, max;
        bool attach, keep, exclude, need_round;
    } rows[] = {
        {"revive", 1, 1, 10, false, true, false, true},        {"split", 2, 0.2, 3.8, false, false, true, false},
        {"rampage", 1, 1, 10, true, true, false, true},        {"teleport", 1, 1, 10, true, true, false, true},
        {"dash", 1, 1, 10, true, true, false, true},           {"hidden", 1, 1, 10, true, true, false, true},
        {"invincible_m", 1, 1, 10, true, true, false, true},   {"hp_regeneration", 1, 1, 5, false, false, true, true},
        {"armor", 1, 1, 5, true, false, false, true},          {"cure", 1, 1, 10, true, true, false, true},
        {"tough", 1, 1, 10, false, false, false, true},        {"aggressive", 1, 1, 10, false, false, false, true},
    };
    // Must hold before the loop, which reads both tables by the same position and would run past
    // the end of the shorter one.
    ASSERT_EQ(Monsters::MONSTER_SPECIALS.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& s = Monsters::MONSTER_SPECIALS[i];
        const Row& r = rows[i];
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.key, r.key);
        EXPECT_DOUBLE_EQ(s.min, r.min);
        EXPECT_DOUBLE_EQ(s.grow, r.grow);
        // Split climbs from 2 to 3.8 in nine steps of 0.2, just as revive climbs from 1 to 10 in
        // nine steps of 1.
        EXPECT_DOUBLE_EQ(s.max, r.max);
        EXPECT_EQ(std::tuple(s.attach, s.keep, s.exclude, s.need_round),
                  std::tuple(r.attach, r.keep, r.exclude, r.need_round));
    }
}

// ---- The shipped table and its check ----------------------------------------------------------

TEST_F(WaveTest, ShippedTableHasARowForEveryKindAndThePartsItNames) {
    // The four catalogues add up to this number: 16 normal kinds, 1 rare kind, 6 bosses and 9 rare
    // bosses.
    EXPECT_EQ(mm().monster_configs.size(), 32u);
    EXPECT_TRUE(mm().validate().empty());
    for (const auto& c : MonsterManager::ALL_CONFIGS)
        for (const auto& e : c.catalogue()) {
            const auto* r = mm().row(e.key);
            // Stops the test here on a missing row, since the lines below read through the
            // pointer.
            ASSERT_NE(r, nullptr) << e.key;
            EXPECT_EQ(r->boss, c.boss) << e.key;
            EXPECT_GT(r->hp, 0.0) << e.key;
            EXPECT_TRUE(svc().pool.is_registered(e.key));
            EXPECT_EQ(svc().pool.max_amount(e.key), c.boss ? 20 : 200);
        }
    // The pool key of a skin is the kind's key followed directly by the skin's name, with no
    // separator between them.
    EXPECT_TRUE(svc().pool.is_registered("skeletonskeleton warrior"));
    EXPECT_TRUE(svc().pool.is_registered("boss_slimeskeleton warrior"));
}

TEST_F(WaveTest, TableProblemsNameTheKindAndMissingOptionalColumnsTakeTheirDefaults) {
    // The slime row lacks optional columns only and must raise no complaint. The crab row has
    // three faults: text in a number column, no difficulty, and a flag that is neither TRUE nor
    // FALSE.
    const auto problems = mm().set_table(Json{
        {"slime", {{"hp", 2.0}, {"damage", 3.0}, {"weight", 1.0}, {"weight_growth", 0.0}, {"weight_max", 1.0},
                   {"difficulty", 0.0}, {"weight_min", ""}}},
        {"crab", {{"hp", "lots"}, {"damage", 1.0}, {"weight", 1.0}, {"weight_growth", 0.0}, {"weight_max", 1.0},
                  {"ranged", "maybe"}}},
    });
    EXPECT_EQ(problems, (std::vector<std::string>{"monster table: kind \"crab\": \"hp\" is no number",
                                                  "monster table: kind \"crab\" has no \"difficulty\"",
                                                  "monster table: kind \"crab\": \"ranged\" is no TRUE or FALSE"}));
    const auto* slime = mm().row("slime");
    ASSERT_NE(slime, nullptr);
    EXPECT_DOUBLE_EQ(slime->hp, 2.0);
    // Having no minimum is kept as an empty optional, which is not the same as a minimum of 0.
    EXPECT_FALSE(slime->weight_min.has_value());
    EXPECT_EQ(std::tuple(slime->move_speed, slime->attack_speed, slime->attack_interval, slime->y_speed),
              std::tuple(100.0, 1.0, 1.0, 0.0));
    EXPECT_FALSE(slime->floating || slime->ranged || slime->random_currency || slime->random_material || slime->boss);
    EXPECT_DOUBLE_EQ(mm().row("crab")->hp, 1.0);  // the default stands in for the bad cell

    // Every kind the table lacks is named; the skill and effect catalogues know every key.
    const auto missing = mm().validate();
    // set_table replaces the whole table instead of merging into it, so of the 32 kinds only slime
    // and crab still have a row.
    EXPECT_EQ(missing.size(), 30u);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "monster table: no row for the kind \"boss_dragon\""),
              missing.end());
}

TEST_F(WaveTest, TheCheckNamesEveryKeyTheCataloguesLack) {
    // Each list mixes a known key with an unknown one (normal_attack, split and burn are fine),
    // which shows that the check passes over good keys. The problems come out in the order skill,
    // immunity, talent.
    Monsters::Catalogue bad = {{.key = "slime", .skill = {{"normal_attack", 2}, {"no_such_skill", 1}},
                                .buffs = {{"split", 1}, {"flying", 1}},
                                .immune = {"burn", "sneezing"}}};
    EXPECT_EQ(mm().validate({&bad}),
              (std::vector<std::string>{"monster \"slime\": no skill \"no_such_skill\"",
                                        "monster \"slime\": immunity \"sneezing\" is no effect",
                                        "monster \"slime\": talent \"flying\" is no special"}));
}

// ---- Talents grown with the difficulty ------------------------------------------------------------

TEST_F(WaveTest, TalentsGrowWithTheDifficultyEliteAndBossShare) {
    // The mutation table gives split a minimum of 2, so levels 0.8 and 1.8 fall short of it while
    // 2.2 and 2.0 reach it. Being elite is worth 0.4 at index 9.
    struct Case {
        int index;
        bool elite;
        const char* boss;  // empty: a normal slime
        double split;
    } cases[] = {
        {0, false, "", 0.8},        // slimes never split at index 0
        {9, false, "", 1.8},        // nor as normals by difficulty alone
        {9, true, "", 2.2},         // an elite at index 9 does
        {1, false, "boss_slime", 2.0},  // the slime king from index 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        index(c.index);
        wave(1);
        force("slime", c.boss);
        elite(c.elite);
        // A case that names a boss asks next() for a boss; the others draw a normal monster.
        Monster* m = mm().next(*c.boss != '\0');
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->elite, c.elite);
        EXPECT_NEAR(level(*m, "split"), c.split, 1e-9);
        // Gives the monster back, so the next case does not begin with one still listed.
        mm().stop_game();
    }
}

TEST_F(WaveTest, SkillsJoinByTheirDifficultyAndNegativeWeights) {
    const auto* golem = Monsters::find(Monsters::BOSSES(), "boss_golem");
    std::map<std::string_view, int> from;
    for (const auto& s : golem->skill) from[s.key] = s.difficulty;
    EXPECT_EQ(from, (std::map<std::string_view, int>{{"golem_attack", 0}, {"golem_laser", 1}, {"summon_mini_golem", 2}}));
    // The black rabbit's laser (weight -2) joins once 40 x scaled difficulty + wave passes 200 (160
    // for an elite).
    const auto* rabbit = Monsters::find(Monsters::MONSTERS(), "black_rabbit");
    ASSERT_EQ(rabbit->skill.at(1).key, "rabbit_laser");
    const double w = rabbit->skill.at(1).weight;
    // The pairs sit right on the limit, which must be passed and not just met. Taking the index as
    // the scaled difficulty, index 4 on wave 40 gives 160 + 40 = 200 and fails, while wave 41
    // gives 201 and joins. For an elite, index 3 gives 120 + 40 = 160 and fails, and wave 41 gives
    // 161.
    struct Case {
        int index, wave;
        bool elite, joins;
    } cases[] = {{5, 1, false, true}, {4, 40, false, false}, {4, 41, false, true},
                 {3, 40, true, false}, {3, 41, true, true},  {0, 30, true, false}};
    for (const Case& c : cases) {
        index(c.index);
        d().set_mode(Difficulty::INFINITE, true);
        wave(c.wave);
        // A skill joins once its own weight plus the extra weight reaches 1, so a weight of -2
        // needs at least 3 extra.
        EXPECT_EQ(w + d().extra_skill_weight(c.elite) >= 1.0, c.joins) << c.index << " " << c.wave << " " << c.elite;
    }
}

// ---- Kind choice ---------------------------------------------------------------------------------

TEST_F(WaveTest, KindsPerWaveFollowProgressAndAreCachedUntilClear) {
    // The waves lie on both sides of a step: 4 and 5 at index 0, 34 and 35 at index 9. Wave 5
    // appears at index 0 and at index 2 to show that the index adds a kind too.
    struct Case {
        int index, wave;
        std::size_t kinds;
    } cases[] = {{0, 1, 1}, {0, 4, 1}, {0, 5, 2}, {0, 24, 2}, {2, 5, 3}, {9, 34, 3}, {9, 35, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.wave));
        // Unlocking up to 9 even for the low indices keeps locked kinds from holding the count
        // down.
        index(c.index, 9);
        wave(c.wave);
        // Drops the cached choice, so that next() has to draw kinds for this wave again and fill
        // all_weights().
        mm().clear();
        mm().next();
        EXPECT_EQ(mm().all_weights().at("monsters").at(c.wave).size(), c.kinds);
        mm().stop_game();
    }
    // The same wave keeps its kinds for the run; clear() draws them anew.
    const auto kept = mm().all_weights().at("monsters").at(35);
    for (int i = 0; i < 20; ++i) {
        Monster* m = mm().next();
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == m->character_key; }));
    }
    EXPECT_EQ(mm().all_weights().at("monsters").at(35), kept);
    mm().clear();
    EXPECT_TRUE(mm().all_weights().empty());
}

TEST_F(WaveTest, AKindAboveTheUnlockedDifficultyIsNeverChosen) {
    // Plays index 0 with 2 unlocked, which tells the two apart: kinds up to difficulty 2 may
    // appear although 0 is being played.
    index(0, 2);
    wave(30);
    std::set<std::string> seen;
    // The choice is random, so it is drawn anew many times to give a locked kind ample chance to
    // show itself. Without clear() the cached kinds of wave 30 would come back every time.
    for (int i = 0; i < 200; ++i) {
        mm().clear();
        seen.insert(mm().next()->character_key);
        mm().stop_game();
    }
    for (const auto& k : seen) EXPECT_LE(mm().row(k)->difficulty, 2.0) << k;
    d().set_max_available_difficulty(3);
    bool dino = false;
    // Raising the unlocked difficulty to 3 must let in kinds of exactly that difficulty. The loop
    // ends at the first one found, and 400 draws bound the search.
    for (int i = 0; i < 400 && !dino; ++i) {
        mm().clear();
        dino = mm().row(mm().next()->character_key)->difficulty == 3.0;
        mm().stop_game();
    }
    EXPECT_TRUE(dino);
}

TEST_F(WaveTest, TheRareRollFollowsTheWaveSeedAndMakesEveryNormalALootGoblin) {
    research("all_rare_enemy", 0.5);
    std::map<std::uint64_t, bool> rolls;
    for (int i = 0; i < 12; ++i) {
        // Seeds 1000 to 1003 come up three times each, so every seed's later rolls can be held
        // against its first one.
        d().wave_seed = 1000 + i % 4;
        mm().start_wave();
        // emplace keeps the first result for a seed and reports through fresh whether it was new;
        // a repeated seed leaves the stored roll untouched for the comparison.
        auto [it, fresh] = rolls.emplace(d().wave_seed, mm().rare_wave());
        if (!fresh) {
            EXPECT_EQ(it->second, mm().rare_wave()) << d().wave_seed;
        }
        if (mm().rare_wave()) {
            for (int k = 0; k < 5; ++k) EXPECT_EQ(mm().next()->character_key, "loot_goblin");
        }
    }
    int rare = 0;
    for (const auto& [seed, r] : rolls) rare += r;
    // At a chance of 0.5 the four seeds must include a rare wave and an ordinary one. Since the
    // roll follows the seed, this outcome does not vary from run to run.
    EXPECT_GT(rare, 0);
    EXPECT_LT(rare, 4);
}

TEST_F(WaveTest, WeightsThatRuleOutEveryKindGiveTheLowestDifficultyKindWithAnError) {
    Json table = mm().monster_configs;
    for (const auto& e : Monsters::MONSTERS()) {
        // Weight, growth and minimum are all cleared, so the progress of the wave cannot lift a
        // kind back into the draw.
        table[std::string(e.key)]["weight"] = 0.0;
        table[std::string(e.key)]["weight_growth"] = 0.0;
        table[std::string(e.key)]["weight_min"] = "";
        table[std::string(e.key)]["difficulty"] = 5.0;
    }
    // Leaves crab as the single kind with the lowest difficulty, which makes the fallback's answer
    // unambiguous.
    table["crab"]["difficulty"] = 0.0;
    EXPECT_TRUE(mm().set_table(table).empty());
    Monster* m = mm().next();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->character_key, "crab");
    // The table itself is valid, as set_table reported nothing; the one error comes from the draw
    // that found no kind to choose.
    EXPECT_EQ(log.errors().size(), 1u);
}

// ---- Monster numbers ------------------------------------------------------------------------------

TEST_F(WaveTest, HpFactorsOfTheWaveAndTheDifficulty) {
    d().set_mode(Difficulty::INFINITE, true);
    struct Case {
        int wave;
        // Between waves 50 and 60 the expected factor grows by 6 % a wave: 400 x 1.06^10 = 716.34.
        double factor;
    } waves[] = {{1, 10.0}, {50, 400.0}, {60, 716.34}};
    for (const Case& c : waves) {
        wave(c.wave);
        EXPECT_NEAR(MonsterManager::wave_hp_scale(), c.factor, 0.005) << c.wave;
    }
    struct Index {
        int index;
        double scale;
    } indices[] = {{1, 1.98}, {5, 24.761}, {9, 219.1}};
    for (const Index& c : indices) {
        index(c.index);
        EXPECT_NEAR(MonsterManager::difficulty_hp_scale(), c.scale, 0.05) << c.index;
    }
    // Past index 9 each further index multiplies the HP by 4, so with about 219.1 at index 9 the
    // next two are about 876 and 3506. The formula is called directly, without going through the
    // difficulty service.
    EXPECT_NEAR(difficulty_formula::difficulty_hp_scale(10), 4.0 * difficulty_formula::difficulty_hp_scale(9), 1e-9);
    EXPECT_NEAR(difficulty_formula::difficulty_hp_scale(11), 16.0 * difficulty_formula::difficulty_hp_scale(9), 1e-6);
}

TEST_F(WaveTest, AMonsterIsBuiltFromItsRowEntryAndTheWave) {
    index(3);
    wave(7);
    force("black_rabbit");
    Monster* m = mm().next();
    ASSERT_NE(m, nullptr);
    const auto* row = mm().row("black_rabbit");
    const Status& s = *m->status;
    // Whether the monster turns elite is left to chance here, so the expected values allow for
    // both. At index 3 an elite has 2.5 + 0.3 = 2.8 times the HP, but only 1.5 times the damage.
    const double elite = m->elite ? 2.5 + 3 / 10.0 : 1.0;
    EXPECT_NEAR(s.max_hp_r(), MonsterManager::wave_hp_scale() * row->hp * elite, 1e-9);
    EXPECT_NEAR(s.base_damage(), row->damage * d().damage_scale() * (m->elite ? 1.5 : 1.0), 1e-9);
    EXPECT_NEAR(s.wave_scale, MonsterManager::wave_hp_scale(), 1e-12);
    EXPECT_EQ(s.type(), C::TYPE::MONSTER);
    EXPECT_EQ(s.parent_type, "enemy");
    EXPECT_NEAR(s.element_resistance[Elements::index(Elements::E::Dark)], d().resistance(false, 1.0), 1e-12);
    EXPECT_NEAR(s.element_resistance[Elements::index(Elements::E::Light)], -1.0, 1e-12);  // a weakness stays whole
    EXPECT_EQ(m->character_key, "black_rabbit");
    EXPECT_EQ(m->pool_key, "black_rabbit");
    EXPECT_TRUE(m->is_in_group("monster"));
    EXPECT_TRUE(m->ranged && m->can_recycle && m->has_reward);
    EXPECT_NEAR(m->seek_radius, 250.0 * d().range_scale(), 1e-9);
    EXPECT_NEAR(m->speed, row->move_speed * d().move_speed_scale(), 1e-9);
    EXPECT_NEAR(m->taunt_resistance, 0.2, 1e-12);                      // as it is
    EXPECT_EQ(m->focus_on_castle, 1);
    // The laser has its entry even at this difficulty, where 40 x 3 + 7 = 127 stays below the 160
    // that even an elite must pass for it to join.
    ASSERT_EQ(m->s_names.size(), 2u);
    EXPECT_EQ(m->s_names[1].name, "rabbit_laser");
    EXPECT_NEAR(m->s_names[1].position.x, 26.0f, 1e-6);
    EXPECT_EQ(m->skill_elements, std::vector<int>{static_cast<int>(Elements::E::Dark)});

    // The range never passes 600, knock-back scales with the difficulty, Rampage speeds up.
    mm().stop_game();
    d().set_mode(Difficulty::RAMPAGE, true);
    force("dino_wind");
    Monster* dino = mm().next();
    EXPECT_NEAR(dino->seek_radius, 600.0, 1e-9);
    EXPECT_NEAR(dino->knock_back_resistance, d().difficulty_scale(), 1e-12);
    EXPECT_NEAR(dino->speed, mm().row("dino_wind")->move_speed * d().move_speed_scale() * 1.5, 1e-9);
    // The same factor of 1.5 that raises the walking speed divides the attack interval, so 3 s
    // between attacks would become 2 s.
    EXPECT_NEAR(dino->attack_interval(), mm().row("dino_wind")->attack_interval / 1.5, 1e-9);
    EXPECT_TRUE(dino->status->heal_from_attack);
}

// ---- Bosses --------------------------------------------------------------------------------------

TEST_F(WaveTest, ABossShowsOnceItsShareOfTheWaveIsOut) {
    struct Case {
        const char* boss;
        // With 18 normals and one boss the share is taken of 19 - 1 = 18. The golem shows at 9 /
        // 18 = 0.5, which is the boss itself and eight normals. The soul slayer comes later: 14 /
        // 18 = 0.78 is too early for it and 15 / 18 = 0.83 is enough.
        int summoned;  // bosses count from the start: one boss + the normals before it
    } cases[] = {{"boss_golem", 9}, {"boss_soul_slayer", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        wave(5);
        normal_count(18);
        force("slime", c.boss);
        int shown_at = -1;
        Monster* shown = nullptr;
        // The handler captures locals of this loop pass by reference, so it must be disconnected
        // before the pass ends. It is connected before start_wave() because a boss may show during
        // that call.
        auto link = mm().show_boss.connect([&](Monster* b) {
            shown_at = mm().summoned_count();
            shown = b;
        });
        mm().start_wave();
        EXPECT_EQ(mm().wave_count(), 19);
        EXPECT_EQ(mm().pending_bosses(), 1);
        for (int i = 0; i < 18; ++i) mm().next();
        EXPECT_EQ(shown_at, c.summoned);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->character_key, c.boss);
        EXPECT_TRUE(shown->is_boss());
        EXPECT_DOUBLE_EQ(shown->tween_alpha_duration, 2.0);
        EXPECT_NE(mm().take(shown), nullptr);  // the field takes it over
        link.disconnect();
        // Three seconds outlast the two-second gap kept between bosses before the next case starts
        // its own wave.
        tree.step(3.0);
    }
}

TEST_F(WaveTest, BossesDueTogetherShowTwoSecondsApart) {
    // The orc hunter's boost brings one boss more; it is not counted in the reveal's share.
    svc().global.castle = tree.root()->make_child<fakes::FakeCastle>(std::vector<std::string>{"Orc Hunter"});
    svc().all_boosts.change_boost(Boosts::BOSS_CHANCE, AllBoosts::Change::Set, 1.0);
    wave(5);
    normal_count(18);
    force("slime", "boss_golem");
    std::vector<std::pair<int, double>> shown;
    double t = 0.0;
    // t is the test's own clock. It stays at 0 while the normals are drawn and moves only in the
    // loop below, so the first boss is recorded at exactly 0.0.
    mm().show_boss.connect([&](Monster*) { shown.emplace_back(mm().summoned_count(), t); });
    mm().start_wave();
    EXPECT_EQ(mm().wave_count(), 20);
    EXPECT_EQ(mm().pending_bosses(), 2);
    for (int i = 0; i < 18; ++i) mm().next();
    for (; t < 3.0; t += 0.05) tree.step(0.05);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(10, 0.0));  // 10 / (20 - 1) reaches the golem's 0.5
    // t is raised after each step, so a boss that shows during a step is recorded with the time
    // before it, up to 0.05 s early. The tolerance of 0.06 covers that.
    EXPECT_NEAR(shown[1].second, 2.0, 0.06);
}

TEST_F(WaveTest, BossRushShowsItsBossesAtOnceAndEndsWithThem) {
    d().set_mode(Difficulty::BOSS_RUSH, true);
    d().set_mode(Difficulty::CROWDED, true);
    wave(3);
    std::vector<Monster*> shown;
    int finished = 0;
    mm().show_boss.connect([&](Monster* b) { shown.push_back(b); });
    mm().wave_finished.connect([&] { ++finished; });
    mm().start_wave();
    // Boss Rush makes no normals and Crowded doubles the boss, so the two bosses are the whole
    // wave.
    EXPECT_EQ(mm().wave_count(), 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(mm().pending_bosses(), 0);
    mm().remove(*shown[0]);
    // The end is reported a frame after the last removal; without this frame the check below would
    // hold even if one dead boss were enough to end the wave.
    end_frame();
    EXPECT_EQ(finished, 0);
    mm().remove(*shown[1]);
    end_frame();
    EXPECT_EQ(finished, 1);
}

TEST_F(WaveTest, TheSinBossComesOnWave200AndAReplayIsSoulessAtHalfHp) {
    d().set_mode(Difficulty::INFINITE, true);
    d().set_mode(Difficulty::BOSS_RUSH, true);
    d().set_mode(Difficulty::CROWDED, true);  // two bosses a wave
    // This entry makes greed the sin boss due on wave 200. Emptying the map further down turns the
    // same wave back into an ordinary one.
    svc().ascensions.bosses = {{"1", "greed"}};
    wave(200);
    std::vector<Monster*> shown;
    mm().show_boss.connect([&](Monster* b) { shown.push_back(b); });
    mm().start_wave();
    ASSERT_EQ(shown.size(), 2u);
    Monster* sin = shown[0];  // the first made
    ASSERT_EQ(sin->character_key, "boss_greed");
    EXPECT_EQ(sin->badge_key, "greed");
    EXPECT_TRUE(sin->rare);
    EXPECT_FALSE(sin->souless);
    EXPECT_NE(Monsters::find(Monsters::BOSSES(), shown[1]->character_key), nullptr);
    EXPECT_TRUE(shown[1]->badge_key.empty());
    // Kept as a number because the monster is handed back when the later waves start, while its HP
    // is needed for the replay.
    const double sin_hp = sin->status->max_hp_r();
    // A boss at or past the run's last wave is elite at 2.5 (index 0) and takes the boss factor.
    EXPECT_TRUE(sin->elite);
    // The tolerance is relative to the HP: the value on wave 200 is very large, and a double keeps
    // a fixed number of digits, not a fixed absolute precision.
    EXPECT_NEAR(sin_hp, MonsterManager::wave_hp_scale() * mm().row("boss_greed")->hp * 2.5 * d().boss_hp_scale(),
                1e-9 * sin_hp);
    EXPECT_NEAR(sin->status->wave_scale, MonsterManager::wave_hp_scale() * d().boss_hp_scale(), 1e-9 * sin_hp);

    // Once beaten, wave 200 is ordinary; a boss wave may replay it without its soul.
    svc().ascensions.bosses.clear();
    svc().ascensions.available_bosses = {"boss_greed"};
    d().set_mode(Difficulty::CROWDED, false);
    Monster* replay = nullptr;
    // Whether a beaten sin boss comes back is random, so waves are started until one does, up to
    // 200 of them. With Crowded off each wave shows exactly one boss.
    for (int i = 0; i < 200 && !replay; ++i) {
        // A new wave takes back the monsters of the one before, so the old pointers must not stay
        // in the list.
        shown.clear();
        mm().start_wave();  // Boss Rush: the boss shows at once
        ASSERT_EQ(shown.size(), 1u);
        if (shown[0]->souless) replay = shown[0];
    }
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->character_key, "boss_greed");
    EXPECT_TRUE(replay->badge_key.empty());
    // The wave and index are unchanged, so the earlier HP can serve as the measure: the replay
    // gets the same scaling and then half.
    EXPECT_NEAR(replay->status->max_hp_r(), sin_hp * 0.5, 1e-6 * sin_hp);
    EXPECT_NE(replay->character_name().find("SOULESS"), std::string::npos);
}

// ---- Counting and the wave's end ------------------------------------------------------------------

TEST_F(WaveTest, TheWaveEndsOnceOneFrameAfterTheLastOfAllItMadeIsDead) {
    wave(1);
    normal_count(3);
    int finished = 0;
    mm().wave_finished.connect([&] { ++finished; });
    mm().start_wave();
    std::vector<Monster*> made;
    for (int i = 0; i < 3; ++i) made.push_back(mm().next());
    EXPECT_EQ(mm().left(), 3);
    mm().remove(*made[0]);
    // A split family counts too: the wave waits for its children.
    made[1]->status->set_hp(made[1]->status->max_hp_r() * 0.5);
    // An amount of 2.2 gives two children, and 77 is the id that ties them together as one family.
    auto children = mm().split(2.2, *made[1], 77);
    ASSERT_EQ(children.size(), 2u);
    // Three were made and one was removed, then two children joined: 3 - 1 + 2 = 4. The parent
    // still counts until it is removed itself.
    EXPECT_EQ(mm().left(), 4);
    mm().remove(*made[1]);
    mm().remove(*made[2]);
    end_frame();
    EXPECT_EQ(finished, 0);
    mm().remove(*children[0]);
    mm().remove(*children[1]);
    EXPECT_EQ(finished, 0);  // one frame later
    end_frame();
    EXPECT_EQ(finished, 1);
    // A stray removal changes nothing and the count stays at 0.
    Monster stray;
    // This monster was never made by the manager, so removing it must neither push the count below
    // 0 nor report a second end.
    mm().remove(stray);
    end_frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mm().left(), 0);
    for (auto& c : children) {
        // Copied first because the next line releases the child. The order in which arguments are
        // evaluated is not fixed, so reading the key inside the same call could go through an
        // emptied pointer.
        const std::string key = c->pool_key;
        svc().pool.recycle(key, std::unique_ptr<engine::Node>(c.release()));
    }

    // A wave with nothing in it ends at once.
    normal_count(0);
    mm().start_wave();
    // No end_frame() is needed here: an empty wave reports its end from within start_wave().
    EXPECT_EQ(finished, 2);
}

TEST_F(WaveTest, SplitChildrenShareOneRewardPaidByTheLast) {
    wave(1);
    // Five are planned but fewer are drawn, so the wave cannot end in the middle of the reward
    // checks.
    normal_count(5);
    force("slime");
    mm().start_wave();
    Monster* parent = mm().next();
    parent->status->set_hp(parent->status->max_hp_r() * 0.05);
    auto children = mm().split(2.2, *parent, 5);
    ASSERT_EQ(children.size(), 2u);
    for (auto& c : children) {
        EXPECT_NEAR(c->status->base_damage(), 0.8 * parent->status->base_damage(), 1e-9);
        EXPECT_NEAR(c->status->max_hp_r(), 0.8 * parent->status->max_hp_r(), 1e-9);
        // The children start at 10 % although the parent was down to 5 %. A parent with 5 of 100
        // HP gives children with 8 of 80.
        EXPECT_NEAR(c->status->hp_ratio(), 0.1, 1e-9);
        EXPECT_FALSE(c->has_reward);
        EXPECT_EQ(c->from_id, 5);
        EXPECT_EQ(level(*c, "split"), 0.0);  // copies lose what they do not keep
    }
    EXPECT_EQ(mm().family_size(5), 2);
    parent->has_reward = false;  // a splitting monster gives its reward up
    mm().remove(*parent);
    // The first child of the family dies without paying, because its sibling still lives; the kill
    // is recorded with the last one.
    mm().remove(*children[0]);
    EXPECT_EQ(kills(), 0.0);
    // The first child goes back to its pool and comes out again as an ordinary monster.
    svc().pool.recycle("slime", std::unique_ptr<engine::Node>(children[0].release()));
    Monster* again = mm().next();
    EXPECT_EQ(again->from_id, 0);
    EXPECT_FALSE(again->splitted);
    mm().remove(*again);
    EXPECT_EQ(kills(), 0.0);
    // Removing the reused monster leaves the family at 1, since its from_id is 0 again.
    EXPECT_EQ(mm().family_size(5), 1);
    std::vector<double> exp;
    // Connected only now, so the list holds nothing but the payment for the last child.
    mm().die.connect([&](Status*, double e) { exp.push_back(e); });
    mm().remove(*children[1]);
    EXPECT_EQ(kills(), 1.0);
    EXPECT_EQ(exp, std::vector<double>{1.0});  // a normal kill's experience; a boss's is 10
    EXPECT_EQ(mm().family_size(5), 0);
    svc().pool.recycle("slime", std::unique_ptr<engine::Node>(children[1].release()));
}

TEST_F(WaveTest, ASkinWithoutAScenePlaysTheKindsOwnLook) {
    svc().skins.purchase("skeleton", "skeleton warrior");
    force("skeleton");
    Monster* m = mm().next();
    // The bought skin has a pool key of its own, but the monster is drawn from the kind's plain
    // pool and a single warning is logged.
    EXPECT_EQ(m->pool_key, "skeleton");
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(WaveTest, ANewWaveAndStopGameGiveEveryListedMonsterBack) {
    wave(1);
    normal_count(4);
    force("slime");
    mm().start_wave();
    Monster* placed = mm().next();
    // Moves the first monster out of the manager into the tree, while the second one drawn stays
    // where it is. stop_game() has to collect both, which the idle count of 2 confirms.
    tree.root()->add_child(mm().take(placed));
    mm().next();
    mm().stop_game();
    EXPECT_FALSE(mm().summoning());
    EXPECT_EQ(placed->parent(), nullptr);
    EXPECT_EQ(svc().pool.idle_count("slime"), 2);
}

// ---- Battle statistics -------------------------------------------------------------------------------

TEST_F(WaveTest, AnalyzerMetersTheWaveAndAddsItsDamageToTheRunOnceAtTheEnd) {
    Analyzer& a = svc().analyzer;
    wave(1);
    normal_count(1);
    // Clears before the wave and starts the meter after it, so the figures and the duration begin
    // at zero.
    a.clear();
    mm().start_wave();
    a.start();
    Monster* m = mm().next();
    // Raw damage counts the full hit and real damage just the HP it took away, so the two hits add
    // up to 150 + 10 = 160 raw and 100 + 10 = 110 real.
    a.record_damage("Swipe", 150.0, 100.0);  // overkill: only 100 HP were left
    a.record_damage("Swipe", 10.0, 10.0);
    a.record_heal("Bruno", 30.0);
    a.record_damage("", 5.0, 5.0);  // a block without an owner
    for (int i = 0; i < 10; ++i) tree.step(0.1);
    EXPECT_NEAR(a.duration(), 1.0, 1e-9);
    // The record without a name is dropped, which leaves "Swipe" as the only entry.
    ASSERT_EQ(a.damage().size(), 1u);
    EXPECT_EQ(std::tuple(a.damage().at("Swipe").raw, a.damage().at("Swipe").real), std::tuple(160.0, 110.0));
    mm().remove(*m);
    // If this report closed the wave again, its damage would be added to the run twice and the raw
    // total would read 320.
    mm().remove(*m);  // a second report of the same death
    // Lets the wave end, which is when its figures are added to the run's totals in d().damages.
    end_frame();
    ASSERT_EQ(d().damages.size(), 1u);
    EXPECT_DOUBLE_EQ(d().damages.at("Swipe").raw, 160.0);
    EXPECT_DOUBLE_EQ(d().damages.at("Swipe").real, 110.0);
    // The figures stay readable until the next wave's clear; paused time does not count.
    EXPECT_EQ(a.heal().at("Bruno").raw, 30.0);
    tree.set_paused(true);
    tree.step(0.1);
    EXPECT_NEAR(a.duration(), 1.0, 1e-9);
    tree.set_paused(false);
    // Empties the figures and also stops the meter, so the step that follows must not set it
    // running again.
    a.clear();
    tree.step(0.1);
    EXPECT_TRUE(a.damage().empty());
    EXPECT_FALSE(a.running());
}

}  // namespace
}  // namespace game
