/*
 * Checks the difficulty formulas and the run state built on them, first as plain function calls
 * against a table, then through the live service object. Most tests pick an index, switch modes,
 * set a wave and read the result, in that order, since the index and the modes decide how far the
 * wave may go. Multipliers follow a mode switch after a recalculation, so tests that read them ask
 * for one or start a run. The save tests write a section, broadcast a load or save signal and
 * compare what comes back. The last test needs a store and runs on a fixture of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/store_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"

namespace {

namespace f = game::difficulty_formula;
using game::Difficulty;
using game::Json;
using game::svc;

// Calls the formulas directly, with no service behind them, so a failure here points at the
// arithmetic and not at the state a run has built up.
TEST(DifficultyFormulas, Table) {
    struct Case {
        const char* what;
        double got;
        double want;
    };
    // Several expected values show their own derivation. In difficulty_hp_scale the base falls by
    // 0.02 per index and is raised to the index: 1.98 at 1, 1.9 to the 5th at 5. Index 10 keeps
    // the value of 9, 1.82 to the 9th, and multiplies it by 4. That agrees with
    // hp_scale_after_ascension, where three steps past 9 give 4 * 4 * 4 = 64. Rows on caps use
    // inputs far beyond the cap, such as wave 5000.
    const Case cases[] = {
        {"resistance(false, 0.2) d0", f::resistance(false, 0.2, 0), 0.0},
        {"resistance(false, 0.3) d9", f::resistance(false, 0.3, 9), 0.6},
        {"resistance(true, 0.2) d9", f::resistance(true, 0.2, 9), 0.6},
        {"resistance(false, 0.2) d15 caps at 9", f::resistance(false, 0.2, 15), 0.5},
        {"resistance negative base kept", f::resistance(true, -0.5, 9), -0.5},
        {"damage_scale w10 d0", f::damage_scale(10, 0), 1.0},
        {"damage_scale w20 d9", f::damage_scale(20, 9), std::pow(10.0, 0.13) * std::pow(10.0, 0.3)},
        {"extra_skill_weight(true) d9 w200", double(f::extra_skill_weight(true, 9, 200)), 5.0},
        {"extra_skill_weight caps at 11", double(f::extra_skill_weight(true, 9, 5000)), 11.0},
        {"rampage_speed_scale d8", f::rampage_speed_scale(8), 1.0},
        {"rampage_speed_scale d10", f::rampage_speed_scale(10), 1.2},
        {"rampage_speed_scale d14", f::rampage_speed_scale(14), 2.0},
        {"hero_coin_chance from boss", f::hero_coin_chance(0, true, 0.1, 2.0, 1.0), 0.8},
        {"hero_coin_chance boss drop only for bosses", f::hero_coin_chance(0, false, 0.1, 2.0, 0.5), 0.2},
        {"wave_exp low xp", f::wave_exp(1, 0.2), 1.0},
        {"wave_repair_scale late wave", f::wave_repair_scale(40, 3), 1.0},
        {"drop_scale w10 d0", f::drop_scale(10, 30, 0), std::pow(10.0, 0.3)},
        {"drop_scale caps at the last wave", f::drop_scale(50, 30, 10), std::pow(30.0, 0.4)},
        {"exp_scale w25", f::exp_scale(25, 1.0), 1.2},
        {"swipe_power without research", f::swipe_power(0.0, 5), 1.0},
        {"swipe_power at level 0", f::swipe_power(0.5, 0), 1.0},
        {"swipe_power 1.1 ^ 2", f::swipe_power(0.1, 2), 1.21},
        {"additional_touch_damage level 2", f::additional_touch_damage(2), 1.21},
        {"additional_touch_damage level 0", f::additional_touch_damage(0), 1.0},
        {"origin_max_wave d0", double(f::origin_max_wave(0)), 30.0},
        {"origin_max_wave d12", double(f::origin_max_wave(12)), 120.0},
        {"hp_scale_after_ascension d9", f::hp_scale_after_ascension(9), 1.0},
        {"hp_scale_after_ascension d12", f::hp_scale_after_ascension(12), 64.0},
        {"range_scale d10", f::range_scale(10), 1.15},
        {"move_speed_scale caps at 1.98", f::move_speed_scale(5000, 9), 1.98},
        {"difficulty_scale d9", f::difficulty_scale(0.5, 9), 0.95},
        {"difficulty_hp_scale d1", f::difficulty_hp_scale(1), 1.98},
        {"difficulty_hp_scale d5", f::difficulty_hp_scale(5), std::pow(1.9, 5)},
        {"difficulty_hp_scale d10", f::difficulty_hp_scale(10), std::pow(1.82, 9) * 4},
        {"wave_hp_scale w1", f::wave_hp_scale(1, 0, 1.0, 30, 1.0), 10.0},
        {"wave_hp_scale at O", f::wave_hp_scale(50, 0, 1.0, 30, 1.0), 400.0},
        {"wave_hp_scale past O", f::wave_hp_scale(52, 0, 2.0, 30, 1.0), 400.0 * 1.06 * 1.06 * 2.0},
        {"mutation_count d9 w100", double(f::mutation_count(100, 9, 1.0)), 23.0},
        {"mutation_count d1 w1", double(f::mutation_count(1, 1, 1.0)), 0.0},
        {"mutation_count caps at 40", double(f::mutation_count(100000, 9, 1.0)), 40.0},
    };
    // Integer results were cast to double in the table so that one comparison serves every row.
    // The row's text goes into the message because the loop would otherwise hide which row failed.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-9) << c.what;
}

// Gives each test a service set plus short helpers for choosing a level, faking research, and
// moving the save section in and out.
class DifficultyTest : public game::fakes::ServicesTest {
protected:
    // The translation table is reached through a free function and so is not part of the fixture.
    // Without the clear, texts loaded by one test would replace the raw keys that others compare
    // against, such as ELITE or UNLOCK_DIFFICULTY.
    ~DifficultyTest() override { engine::translations().clear(); }

    Difficulty& d() { return svc().difficulty; }
    // Unlocks up to the index and chooses it.
    void index(int i) {
        // Raises the unlocked limit before choosing, so the index lies inside it. The max keeps a
        // limit that is already higher; a test that needs a lower one must set it itself.
        d().set_max_available_difficulty(std::max(i, d().max_available_difficulty()));
        d().set_difficulty(i);
        // A failed ASSERT leaves just this helper, not the calling test, so later failures in the
        // same test may be consequences of this one.
        ASSERT_EQ(d().difficulty(), i);
    }
    // A research value that stays put whatever the level.
    void research(std::string_view key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // Takes rows of the form key,text and adds the header line. An unquoted comma inside a text
    // would start another column.
    void translate(std::string_view rows) {
        ASSERT_TRUE(engine::translations().load_csv_text(std::string("keys,en\n") + std::string(rows), "test").ok());
    }
    // The toasts sent from now on.
    std::vector<std::string>& toasts() {
        // Call this once per test, because each call connects a further listener. The returned
        // reference stays live, so tests keep it and clear it between steps.
        svc().notifications.notify.connect([this](const std::string& text, bool) { toasts_.push_back(text); });
        return toasts_;
    }
    // The stored section as the save holds it.
    Json stored() { return svc().saves.l(Difficulty::SAVE_KEY); }
    // Replaces the whole section, then sends the same broadcast as a real load. Other services
    // listening to it reload too, which is why tests may store an ascension section beforehand.
    void load(Json section) {
        svc().saves.s(Difficulty::SAVE_KEY, std::move(section));
        svc().saves.load_all_signal.emit();
    }
    void save() { svc().saves.save_all_signal.emit(); }
    // Adds up the levels over all kinds. Which kinds are drawn, and how the levels are split among
    // them, is random, but the total is fixed by the mutation count and can be compared exactly.
    static double levels(const Difficulty::Buffs& b) {
        double sum = 0;
        for (const auto& [k, v] : b) sum += v;
        return sum;
    }

private:
    std::vector<std::string> toasts_;
};

// ---- Formulas at fixed states --------------------------------------------------------------------

TEST_F(DifficultyTest, WaveSizeAndPacing) {
    // A fresh fixture stands at index 0 and wave 1. The expected time is 18 monsters * 0.948 =
    // 17.064.
    EXPECT_EQ(d().monster_count(), 18);
    EXPECT_NEAR(d().wave_time(), 17.064, 1e-9);
    // The gap between monsters shrinks during the wave: 0.948 * 1.2667 = 1.2008 for the first and
    // 0.948 * 0.7 = 0.6636 for the eighteenth.
    EXPECT_NEAR(d().summon_interval(1), 1.2008, 1e-4);
    EXPECT_NEAR(d().summon_interval(18), 0.6636, 1e-4);
    d().set_mode(Difficulty::CROWDED, true);
    // Crowded brings half as many monsters again, 18 * 1.5 = 27, yet divides the time by 1.8, so
    // the wave is both larger and shorter: 14.22 against 17.064.
    EXPECT_EQ(d().monster_count(), 27);
    EXPECT_NEAR(d().wave_time(), 27 * 0.948 / 1.8, 1e-9);
    d().set_mode(Difficulty::CROWDED, false);

    index(9);
    d().set_mode(Difficulty::INFINITE, true);  // past the normal last wave
    d().set_wave(200);
    // Here the time per monster is down to 0.5, so 120 monsters give 60. Crowded then gives 180 *
    // 0.5 / 1.8 = 50, which the boost of 0.5 halves to 25.
    EXPECT_EQ(d().monster_count(), 120);
    EXPECT_DOUBLE_EQ(d().wave_time(), 60.0);
    d().set_mode(Difficulty::CROWDED, true);
    EXPECT_EQ(d().monster_count(), 180);
    EXPECT_NEAR(d().wave_time(), 180 * 0.5 / 1.8, 1e-9);
    // A wave-time boost shortens the clamped time.
    svc().all_boosts.add_boost(game::Boosts::SHORTER_WAVE_TIME, 0.5);
    EXPECT_NEAR(d().wave_time(), 25.0, 1e-9);
    // Boosts add up, so the opposite amount takes this one away again; the Boss Rush times below
    // would otherwise be shortened too.
    svc().all_boosts.add_boost(game::Boosts::SHORTER_WAVE_TIME, -0.5);
    d().set_mode(Difficulty::CROWDED, false);
    d().set_mode(Difficulty::INFINITE, false);

    // Boss Rush: no normal monsters, a boss every wave.
    d().set_mode(Difficulty::BOSS_RUSH, true);
    for (int w : {1, 2, 7}) {
        d().set_wave(w);
        EXPECT_EQ(d().monster_count(), 0);
        EXPECT_TRUE(d().is_boss_wave());
        EXPECT_EQ(d().boss_count(), 1);
        EXPECT_DOUBLE_EQ(d().wave_time(), 2.0);
        EXPECT_DOUBLE_EQ(d().summon_interval(), 2.0);
    }
    // The wave is still 7, which is no boss wave in a normal run. Passing true gives that normal
    // answer even while Boss Rush makes every wave a boss wave.
    EXPECT_FALSE(d().is_boss_wave(true));
    d().set_mode(Difficulty::CROWDED, true);
    // The modes combine: Crowded doubles the single boss, while the time grows from 2 to 3 and not
    // to 4.
    EXPECT_EQ(d().boss_count(), 2);
    EXPECT_DOUBLE_EQ(d().wave_time(), 3.0);
}

TEST_F(DifficultyTest, MonsterStrengthAndRewards) {
    struct Case {
        const char* what;
        int index, wave;
        std::vector<std::string_view> modes;
        // A function and not a number, because the table is built before any row's index, modes
        // and wave are in place. The value is read once the loop has set them.
        std::function<double()> got;
        double want;
    };
    Difficulty& dd = d();
    // The elite chance rows follow 1.1 per index plus the base 3 logarithm of the wave, capped at
    // 15. Index 9 at wave 27 gives 9.9 + 3 = 12.9; wave 271 gives about 14.9993 and wave 272 would
    // give 15.003, so the cap sets in between them. In Boss Rush the rampage timer is 0.8 of the
    // boss value, even when asked for a normal monster: 0.7222 * 0.8 = 0.5778.
    const Case cases[] = {
        {"boss hp w5", 0, 5, {}, [&] { return dd.boss_hp_scale(); }, 1.0},
        {"boss hp w50", 0, 50, {Difficulty::INFINITE}, [&] { return dd.boss_hp_scale(); }, 1.5513},
        {"boss hp w200", 0, 200, {Difficulty::INFINITE}, [&] { return dd.boss_hp_scale(); }, 6.7048},
        {"boss hp boss rush w1", 0, 1, {Difficulty::BOSS_RUSH}, [&] { return dd.boss_hp_scale(); }, 1.4426},
        {"elite boss last wave i0", 0, 30, {}, [&] { return dd.elite_scale(true); }, 2.5},
        {"elite boss last wave i9", 9, 120, {}, [&] { return dd.elite_scale(true); }, 4.75},
        {"elite boss past last wave (Infinite) i9", 9, 500, {Difficulty::INFINITE}, [&] { return dd.elite_scale(true); }, 4.75},
        {"elite boss middle wave i9", 9, 60, {}, [&] { return dd.elite_scale(true); }, 3.3},
        {"plain boss i9", 9, 61, {}, [&] { return dd.elite_scale(true); }, 1.0},
        {"boss middle wave i0", 0, 15, {}, [&] { return dd.elite_scale(true); }, 1.0},
        {"elite chance i1 w1", 1, 1, {}, [&] { return dd.elite_chance(); }, 1.1},
        {"elite chance i9 w27", 9, 27, {}, [&] { return dd.elite_chance(); }, 12.9},
        {"elite chance i9 w271 below the cap", 9, 271, {Difficulty::INFINITE}, [&] { return dd.elite_chance() < 15.0; }, 1.0},
        {"elite chance i9 w272 capped", 9, 272, {Difficulty::INFINITE}, [&] { return dd.elite_chance(); }, 15.0},
        {"rampage timer i5 monster", 5, 1, {}, [&] { return dd.rampage_timer_scale(false); }, 0.8611},
        {"rampage timer i5 boss", 5, 1, {}, [&] { return dd.rampage_timer_scale(true); }, 0.7222},
        {"rampage timer i5 boss rush", 5, 1, {Difficulty::BOSS_RUSH}, [&] { return dd.rampage_timer_scale(false); }, 0.5778},
        {"rampage timer i10 monster", 10, 1, {}, [&] { return dd.rampage_timer_scale(false); }, 0.6},
        {"rampage timer i10 boss", 10, 1, {}, [&] { return dd.rampage_timer_scale(true); }, 0.4},
        {"rampage timer i10 boss rush", 10, 1, {Difficulty::BOSS_RUSH}, [&] { return dd.rampage_timer_scale(true); }, 0.32},
        {"extra skill weight i0 w200", 0, 200, {Difficulty::INFINITE}, [&] { return double(dd.extra_skill_weight(false)); }, 2},
        {"extra skill weight i0 w201", 0, 201, {Difficulty::INFINITE}, [&] { return double(dd.extra_skill_weight(false)); }, 3},
        {"scroll chance i0", 0, 1, {}, [&] { return dd.hero_coin_chance(); }, 0.3},
        {"scroll chance i9", 9, 1, {}, [&] { return dd.hero_coin_chance(); }, 0.3955},
        {"scroll chance i10", 10, 1, {}, [&] { return dd.hero_coin_chance(); }, 0.4},
        {"wave exp w1", 0, 1, {}, [&] { return dd.wave_exp(); }, 5},
        {"wave exp w10", 0, 10, {}, [&] { return dd.wave_exp(); }, 32},
        {"wave exp w100", 0, 100, {Difficulty::INFINITE}, [&] { return dd.wave_exp(); }, 200},
        {"repair weight w1", 0, 1, {}, [&] { return dd.wave_repair_scale(); }, std::sqrt(58.0)},
        {"repair weight from w 30 - 5d", 2, 20, {}, [&] { return dd.wave_repair_scale(); }, 1.0},
        {"drops stop growing past the last wave", 0, 40, {Difficulty::INFINITE}, [&] { return dd.drop_scale(); },
         std::pow(30.0, 0.3)},
    };
    svc().ascensions.ascension = 1;  // index 10 needs a timeline
    for (const auto& c : cases) {
        // Modes stay on until switched off, so each row starts by clearing those of the row
        // before.
        for (const auto& m : Difficulty::MODES) d().set_mode(m.key, false);
        // Modes go on before the wave is set, since rows such as wave 500 lie past the normal last
        // wave and need Infinite to get there.
        for (auto m : c.modes) d().set_mode(m, true);
        d().scale_calculate();
        index(c.index);
        d().set_wave(c.wave);
        // The wave setter clamps without failing. This stops a row whose wave was cut, which would
        // otherwise compare the value of a different wave.
        ASSERT_EQ(d().wave(), c.wave) << c.what;
        EXPECT_NEAR(c.got(), c.want, 1e-4) << c.what;
    }
}

TEST_F(DifficultyTest, EliteDrawsFollowTheChanceButNeverAtTheFirstDifficulty) {
    svc().all_boosts.add_boost(game::Boosts::ELITE_CHANCE, 1.0);  // +100 %
    EXPECT_DOUBLE_EQ(d().elite_chance(), 100.0);
    // Even a certain draw makes no elite at index 0, so the exclusion is separate from the chance
    // itself.
    EXPECT_DOUBLE_EQ(d().elite_scale(false), 1.0);
    index(9);
    EXPECT_DOUBLE_EQ(d().elite_scale(false), 3.4);
    svc().all_boosts.add_boost(game::Boosts::ELITE_CHANCE, -1.0);
    // At wave 1 the logarithm part is 0, which leaves 1.1 * 9 = 9.9.
    d().set_wave(1);  // chance 9.9 %
    int elites = 0;
    for (int i = 0; i < 2000; ++i) elites += d().elite_scale(false) > 1.0;
    // The standard deviation of this share is about 0.0067, from the root of 0.099 * 0.901 / 2000.
    // The tolerance of 0.03 is more than four times that, so chance alone will rarely fail the
    // test.
    EXPECT_NEAR(elites / 2000.0, 0.099, 0.03);
}

TEST_F(DifficultyTest, SpecialWaves) {
    index(2);  // 50 waves
    // Research adds to the level's own 50 waves, giving 60. Both the last wave and the middle wave
    // at 30 follow from that sum, not from the 50.
    research("max_wave", 10);
    const struct {
        int wave;
        bool boss, relic, middle_or_last, last;
    } cases[] = {{7, false, false, false, false}, {10, true, true, false, false}, {30, true, true, true, false},
                 {60, true, true, true, true},    {59, false, false, false, false}};
    // Wave 10 tells the kinds apart: it has a boss and a relic but is neither the middle nor the
    // end, so its boss is no elite one.
    for (const auto& c : cases) {
        d().set_wave(c.wave);
        EXPECT_EQ(d().is_boss_wave(), c.boss) << c.wave;
        EXPECT_EQ(d().relic_wave(), c.relic) << c.wave;
        EXPECT_EQ(d().elite_boss_wave(), c.middle_or_last) << c.wave;
        EXPECT_EQ(d().last_wave(), c.last) << c.wave;
    }
    // Infinite still has an end, at wave 10000, and there the last wave check turns true again.
    d().set_mode(Difficulty::INFINITE, true);
    d().set_wave(9999);
    EXPECT_FALSE(d().last_wave());
    d().set_wave(10000);
    EXPECT_TRUE(d().last_wave());
    debug_display_on();
    svc().test.set_test(true);
    // Wave 11 is not among the relic waves of a normal run, so a true answer here must come from
    // test mode.
    d().set_wave(11);
    EXPECT_TRUE(d().relic_wave());  // every wave in test mode
}

// ---- Mutations -------------------------------------------------------------------------------------

TEST_F(DifficultyTest, WaveMutationsFollowFromSeedDifficultyAndWave) {
    index(9);
    d().set_wave(100);
    // Kept before anything is drawn, so the same draw can be repeated further down.
    const std::uint64_t seed = d().wave_seed;
    // The first call in a wave draws the mutations and fills wave_boost; until then that map is
    // empty.
    const Difficulty::Buffs first = d().buff_buffs({});
    EXPECT_DOUBLE_EQ(levels(d().wave_boost()), 23.0);
    EXPECT_GE(d().wave_boost().size(), 3u);  // 1 to 5 kinds, at least 3 with this many levels
    EXPECT_LE(d().wave_boost().size(), 5u);
    for (const auto& [key, level] : d().wave_boost()) {
        EXPECT_NE(key, "split") << "excluded from wave mutations";
        // wave_boost holds the levels as drawn, while the returned map holds them cut to each
        // kind's maximum. The total of 23 above therefore has to be taken from wave_boost.
        EXPECT_DOUBLE_EQ(first.at(key), std::min(level, game::Monsters::find_special(key)->max)) << key;
    }

    // Later monsters of the wave get the same mutations, whatever the generator did meanwhile.
    engine::global_random().set_seed(99);
    EXPECT_EQ(d().buff_buffs({}), first);

    // A new wave draws anew; the same seed at the same wave draws the same.
    d().set_wave(100);
    // Setting the same number again still counts as a new wave: the drawn levels are gone and the
    // next call draws from a new seed.
    EXPECT_TRUE(d().wave_boost().empty());
    // The old seed has to be back before buff_buffs is called, because that call does the drawing.
    d().wave_seed = seed;
    EXPECT_EQ(d().buff_buffs({}), first);

    // The mutation boost shrinks the count; the first difficulty has none.
    d().set_wave(100);
    svc().all_boosts.add_boost(game::Boosts::MUTATION_REDUCE, 0.5);
    d().buff_buffs({});
    // The reduction comes before the rounding. 22.5 * 0.5 = 11.25 gives 11, whereas halving the
    // rounded 23 would give 11.5 and then 12.
    EXPECT_DOUBLE_EQ(levels(d().wave_boost()), std::round(22.5 * 0.5));
    index(0);
    d().set_wave(20);
    EXPECT_TRUE(d().buff_buffs({}).empty());
}

TEST_F(DifficultyTest, TalentsGrowWithTheDifficultyAndAreCapped) {
    // Only the two excluded kinds, so the wave's own mutations never mix in.
    struct Case {
        int index;
        double growth;
        int extra;
        bool keep;
        double split, regen;
    };
    // The steps come to round(index * 0.5 * growth) plus the extra. For index 9, growth 1.5 gives
    // 6.75 and so 7, and growth 2 with one extra gives 9 + 1 = 10. A step adds 0.2 to the split
    // and 1 to the regeneration, so 7 steps take the split from 0.8 to 2.2.
    const Case cases[] = {
        {0, 1.0, 0, true, 0.8, 0.0},   // no growth at the first difficulty
        {1, 1.0, 0, true, 1.0, 1.0},   // round(0.5) = 1 step
        {9, 1.0, 0, true, 1.8, 5.0},   // +5 steps, regeneration capped at 5
        {9, 1.5, 0, true, 2.2, 5.0},   // +7 (an elite)
        {9, 2.0, 1, true, 2.8, 5.0},   // +10 (an elite boss)
        {9, 1.0, 0, false, 0.0, 0.0},  // split children lose both
    };
    for (const auto& c : cases) {
        index(c.index);
        d().set_wave(1);
        const auto res = d().buff_buffs({{"split", 0.8}, {"hp_regeneration", 0.0}}, c.keep, c.growth, c.extra);
        // at() throws on a missing key, so the row for split children also requires that both keys
        // stay in the map with the value 0 and are not erased.
        EXPECT_NEAR(res.at("split"), c.split, 1e-9) << c.index << " " << c.growth;
        EXPECT_NEAR(res.at("hp_regeneration"), c.regen, 1e-9) << c.index << " " << c.growth;
    }
    // A long run caps the split at its maximum.
    index(9);
    // Ten steps would bring 3.0 to 5.0, so 3.8 is the maximum at work.
    EXPECT_NEAR(d().buff_buffs({{"split", 3.0}}, true, 2.0, 1).at("split"), 3.8, 1e-9);
}

TEST_F(DifficultyTest, TheWaveLineShowsTheEliteChanceAndTheMutations) {
    // At the first difficulty there are neither elites nor mutations to show, and the line is
    // empty, without even a heading.
    EXPECT_EQ(d().buff_info(), "");
    index(9);
    d().set_wave(100);
    const std::string line = d().buff_info();
    // rfind with position 0 tests for a prefix. No translations are loaded, so the raw keys appear
    // as the visible words.
    ASSERT_EQ(line.rfind("[center][url=ELITE]ELITE[/url](", 0), 0u) << line;
    EXPECT_NE(line.find("%)\n[url=MUTATION]MUTATION[/url]:\n"), std::string::npos) << line;
    // Asking again after the line was built is sound because the draw is fixed for the wave. The
    // line shows these capped levels, not the drawn ones.
    const auto levels_now = d().buff_buffs({});
    // Without this an empty map would skip the loop and the test would pass without checking
    // anything.
    ASSERT_FALSE(levels_now.empty());
    for (const auto& [key, level] : levels_now) {
        const std::string name(game::Monsters::find_special(key)->show_name);
        const std::string text = "[url=" + name + "]" + name + "[/url](" + std::to_string(int(level)) + ")";
        EXPECT_NE(line.find(text), std::string::npos) << text << " in " << line;
    }
}

// ---- Modes -------------------------------------------------------------------------------------------

TEST_F(DifficultyTest, ModeMultipliers) {
    struct Case {
        std::vector<std::string_view> modes;
        double xp, gold, paper, scroll, hp, score, boss_drop, material;
    };
    // Factors of several modes multiply: Boss Rush and Rampage give gold 5 * 1.3 = 6.5 and score
    // 1.2 * 1.1 = 1.32. The material chance starts at 0 and is added up, so No Relics and Absent
    // Minded give 0.2 + 0.2 = 0.4.
    const Case cases[] = {
        {{}, 1, 1, 1, 1, 1, 1, 1, 0},
        {{Difficulty::BOSS_RUSH, Difficulty::RAMPAGE}, 3, 6.5, 1, 1, 1, 1.32, 0.4, 0},
        {{Difficulty::NO_RELICS, Difficulty::ABSENT_MINDED}, 1, 1, 1, 1, 1, 1.21, 1, 0.4},
        {{Difficulty::TOUGH, Difficulty::LOW_XP, Difficulty::CROWDED}, 0.3, 1, 1.3, 0.7, 2, 1.331, 1, 0},
        {{Difficulty::FAST_PROGRESS, Difficulty::INFINITE}, 1, 1, 1, 1, 1, 1, 1, 0},
        {{Difficulty::BRIBE}, 1, 0.1, 1, 1, 1, 0.8, 1, 0},
    };
    for (const auto& c : cases) {
        for (const auto& m : Difficulty::MODES) d().set_mode(m.key, false);
        for (auto m : c.modes) d().set_mode(m, true);
        // The getters below read stored multipliers, so without this call they would still show
        // the previous row.
        d().scale_calculate();
        EXPECT_NEAR(d().mode_exp_scale(), c.xp, 1e-12);
        EXPECT_NEAR(d().drop_gold_scale(), c.gold, 1e-12);
        EXPECT_NEAR(d().drop_paper_scale(), c.paper, 1e-12);
        EXPECT_NEAR(d().coin_chance_scale(), c.scroll, 1e-12);
        EXPECT_NEAR(d().hp_scale(), c.hp, 1e-12);
        EXPECT_NEAR(d().score_scale(), c.score, 1e-12);
        EXPECT_NEAR(d().boss_drop, c.boss_drop, 1e-12);
        EXPECT_NEAR(d().materical_chance, c.material, 1e-12);
    }
    // The multipliers change only with the next calculation, never with the switch itself.
    d().set_mode(Difficulty::BOSS_RUSH, true);
    // The last row left the factor at 1; a recalculation now would make it 0.4.
    EXPECT_DOUBLE_EQ(d().boss_drop, 1.0);
}

TEST_F(DifficultyTest, ModeTexts) {
    // The texts with %s are filled with the mode's own figures, and %% prints a single percent
    // sign.
    translate("MODE_BOSS_RUSH,Boss Rush\nMODE_BOSS_RUSH_DESP,Bosses only\nXP_M,XP x%s\nGOLD_M,Gold x%s\n"
              "LOOT_FROM_BOSS_M,Boss loot x%s\nSCORE_M,Score x%s\nMODE_FAST_PROGRESS,Fast\n"
              "MODE_FAST_PROGRESS_DESP,Five at a time\nDIFFICULTY_D,Difficulty %d\nMODE_NO_RELICS,No Relics\n"
              "MODE_NO_RELICS_DESP,No relic cards\nMATERIAL_DROP_CHANCE,Material +%s%%\n");
    EXPECT_EQ(d().mode_string(Difficulty::BOSS_RUSH), "Boss Rush");
    // After the name and the description come just the figures the mode changes. Paper and scrolls
    // are missing here because Boss Rush leaves them at 1.
    EXPECT_EQ(d().mode_string(Difficulty::BOSS_RUSH, true),
              "Boss Rush, Bosses only, XP x3, Gold x5, Boss loot x0.40, Score x1.20");
    // This mode changes no multiplier, so nothing follows the description.
    EXPECT_EQ(d().mode_string(Difficulty::FAST_PROGRESS, true), "Fast, Five at a time");
    EXPECT_EQ(d().mode_string(Difficulty::NO_RELICS, true), "No Relics, No relic cards, Material +20%, Score x1.10");
    d().set_mode(Difficulty::FAST_PROGRESS, true);
    d().set_mode(Difficulty::BOSS_RUSH, true);
    // Players see the index plus one, so index 0 reads as Difficulty 1.
    EXPECT_EQ(d().modes_string(), "Difficulty 1\nBoss Rush\nFast");  // table order, not switch order
    // With false, the given heading takes the place of the difficulty line.
    EXPECT_EQ(d().modes_string(false, "Run"), "Run\nBoss Rush\nFast");
}

TEST_F(DifficultyTest, ModeAvailability) {
    game::Ascensions& asc = svc().ascensions;
    // A new player: one level, no mode.
    EXPECT_EQ(d().max_difficulty(), 1);
    // An unknown name is answered with false and is no error, which matters because saves may
    // carry mode names this build does not know.
    EXPECT_FALSE(d().unlocked("No Such Mode"));
    for (const auto& m : Difficulty::MODES) EXPECT_FALSE(d().show(m.key)) << m.key;

    d().set_max_available_difficulty(10);
    EXPECT_TRUE(d().show(Difficulty::RAMPAGE));
    EXPECT_TRUE(d().show(Difficulty::INFINITE));
    EXPECT_FALSE(d().show(Difficulty::HYPER_REG));  // timeline 0
    asc.ascension = 1;
    EXPECT_TRUE(d().show(Difficulty::HYPER_REG));
    // Modes open at different timelines: the first is enough for Hyper Reg but not for Fast
    // Progress.
    EXPECT_FALSE(d().show(Difficulty::FAST_PROGRESS));
    asc.ascension = 0;

    // Infinite needs shown difficulty 10 before the first ascension.
    index(8);
    EXPECT_FALSE(d().enabled(Difficulty::INFINITE));
    // show depends on what the player has unlocked, enabled also on the index now chosen. At index
    // 8 this holds back Infinite but not Rampage.
    EXPECT_TRUE(d().enabled(Difficulty::RAMPAGE));
    index(9);
    EXPECT_TRUE(d().enabled(Difficulty::INFINITE));
    index(0);
    // From here the timeline alone is enough, even at index 0.
    asc.ascension = 2;
    EXPECT_TRUE(d().enabled(Difficulty::INFINITE));

    // A new world opens every mode at once.
    asc.ascension = 0;
    asc.new_world = 1;
    // With the limit at 0 no mode could be open through levels, so the answers below come from the
    // new world alone.
    d().set_max_available_difficulty(0);
    for (const auto& m : Difficulty::MODES) EXPECT_TRUE(d().unlocked(m.key)) << m.key;

    // Test mode with its unlock switch shows everything and the whole cap.
    asc.new_world = 0;
    debug_display_on();
    svc().test.set_test(true);
    svc().test.unlock_all_mode = true;
    EXPECT_TRUE(d().show(Difficulty::BRIBE));
    // The unlocked limit is still 0, so the 10 comes from the test switch.
    EXPECT_EQ(d().max_difficulty(), 10);
}

TEST_F(DifficultyTest, RunStartDropsWhatIsNoLongerAvailable) {
    d().set_max_available_difficulty(9);
    d().set_difficulty(8);
    d().set_mode(Difficulty::RAMPAGE, true);
    d().set_mode(Difficulty::BRIBE, true);  // needs timeline 5
    d().set_mode("Moon Gravity", true);      // not a mode of this build
    // Lowers the limit below the chosen index 8, as a stale choice would look when a run starts.
    d().set_max_available_difficulty(3);
    d().start_game();
    EXPECT_TRUE(d().get_mode(Difficulty::RAMPAGE));
    EXPECT_FALSE(d().get_mode(Difficulty::BRIBE));
    // Known modes that are not available are dropped, unknown names are kept. The save test
    // further down relies on the same rule.
    EXPECT_TRUE(d().get_mode("Moon Gravity"));
    EXPECT_EQ(d().difficulty(), 3);
    // 1.3 is Rampage alone. If Bribe were still counted the result would be 1.3 * 0.1 = 0.13, so
    // the modes have to be dropped before the multipliers are computed.
    EXPECT_NEAR(d().drop_gold_scale(), 1.3, 1e-12);  // the run start recomputes the multipliers
}

// ---- Unlocking --------------------------------------------------------------------------------------

TEST_F(DifficultyTest, ReachingTheEndOfTheTopLevelUnlocksTheNext) {
    // UNLOCK_DIFFICULTY is left out on purpose of the rows, so its toast shows the bare key.
    translate("UNLOCK_MODE,New mode: %s\nMODE_RAMPAGE,Rampage\nMODE_NO_CHOICE,No Choice\nMODE_INFINITE,Infinite\n");
    auto& heard = toasts();
    d().unlock_new();
    EXPECT_EQ(d().max_available_difficulty(), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"UNLOCK_DIFFICULTY", "New mode: Rampage"}));
    // The achievement carries the number shown to players: index 1 is difficulty 02.
    EXPECT_TRUE(svc().achievements.unlocked("UNLOCK_D_02"));
    EXPECT_FALSE(svc().achievements.unlocked("UNLOCK_D_03"));

    // Playing below the top level unlocks nothing.
    heard.clear();
    // The limit has risen to 1 but the chosen index is still 0, so the run is no longer at the top
    // level.
    d().unlock_new();
    EXPECT_EQ(d().max_available_difficulty(), 1);
    EXPECT_TRUE(heard.empty());

    // At the ninth index with the base cap: one step to 10, no further level, the last modes.
    index(9);
    d().set_max_available_difficulty(9);
    heard.clear();
    d().unlock_new();
    EXPECT_EQ(d().max_available_difficulty(), 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"New mode: No Choice", "New mode: Infinite"}));
    heard.clear();
    d().unlock_new();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(d().max_available_difficulty(), 10);
}

TEST_F(DifficultyTest, ANewWorldAnnouncesNoModeAndALaterTimelineAnnouncesItsLevels) {
    svc().ascensions.new_world = 1;
    auto& heard = toasts();
    d().unlock_new();
    // The new world has opened all modes already, so just the level is left to announce.
    EXPECT_EQ(heard, (std::vector<std::string>{"UNLOCK_DIFFICULTY"}));

    svc().ascensions.new_world = 0;
    d().set_max_available_difficulty(10);
    heard.clear();
    d().check_max_difficulty();  // timeline 0: the cap is where the player stands
    EXPECT_TRUE(heard.empty());
    svc().ascensions.ascension = 1;
    // The first timeline raises the cap from 10 to 11, above the stored previous_max of 10. The
    // toast is sent and 11 is stored, which keeps the next call silent.
    d().check_max_difficulty();
    EXPECT_EQ(heard, (std::vector<std::string>{"UNLOCK_DIFFICULTY"}));
    EXPECT_EQ(d().previous_max, 11);
    d().check_max_difficulty();
    EXPECT_EQ(heard.size(), 1u);
}

// ---- Run state --------------------------------------------------------------------------------------

TEST_F(DifficultyTest, TheWaveSetterClampsRaisesTheBestWaveAndAnnounces) {
    std::vector<std::string> heard;
    d().wave_changed.connect([&] { heard.push_back("wave"); });
    d().game_mode_changed.connect([&] { heard.push_back("mode"); });
    const std::uint64_t seed = d().wave_seed;
    // Index 0 ends at wave 30, so 45 is cut to 30, and the best wave records the cut value, not
    // the requested one.
    d().set_wave(45);
    EXPECT_EQ(d().wave(), 30);
    EXPECT_EQ(d().max_reached_wave, 30);
    // Each wave gets its own seed, which is what gives it its own mutations.
    EXPECT_NE(d().wave_seed, seed);
    // One call sends each signal once, the wave first.
    EXPECT_EQ(heard, (std::vector<std::string>{"wave", "mode"}));
    EXPECT_TRUE(d().last_wave());

    research("max_wave", 12);
    d().set_wave(45);
    EXPECT_EQ(d().wave(), 42);
    d().set_mode(Difficulty::INFINITE, true);
    d().set_wave(20000);
    EXPECT_EQ(d().wave(), 10000);
    EXPECT_EQ(d().max_reached_wave, 10000);
    // Going back leaves the best wave alone; it can rise here but not fall.
    d().set_wave(5);
    EXPECT_EQ(d().max_reached_wave, 10000);

    d().set_wave(0);
    EXPECT_EQ(d().wave(), 1);
    // This is the one warning of the whole test: cutting 45 and 20000 to the last wave was silent,
    // while the 0 below the first wave was logged.
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(DifficultyTest, StartValues) {
    struct Case {
        bool option, fast;
        double fraction;
        int want;
    };
    index(1);  // a run of 40 waves
    // The research skips a share of the 40 waves: 0.5 skips 20, so play starts at 21. Fast
    // Progress moves in fives and starts on the multiple itself, 20, and at 5 at the earliest: a
    // share of 0.05 skips 2 and still gives 5. With the option off the research has no effect.
    const Case cases[] = {{false, false, 0.5, 1}, {false, true, 0.5, 5}, {true, false, 0.5, 21},
                          {true, true, 0.5, 20}, {true, true, 0.05, 5}, {true, false, 0.0, 1}};
    for (const auto& c : cases) {
        research("start_wave", c.fraction);
        d().add_start_wave = c.option;
        d().set_mode(Difficulty::FAST_PROGRESS, c.fast);
        EXPECT_EQ(d().start_wave(), c.want) << c.option << c.fast << c.fraction;
    }
    debug_display_on();
    svc().test.set_start_wave(7);
    // The last row would give wave 1, so the test value wins: 7 waves are passed over and play
    // starts at 8.
    EXPECT_EQ(d().start_wave(), 8);
    svc().test.set_start_wave(-1);

    EXPECT_EQ(d().current_start_wave(), d().start_wave());
    d().set_wave(12);
    d().set_has_game(true);
    // With a run in progress the wave it has reached counts, not the start value a new run would
    // get.
    EXPECT_EQ(d().current_start_wave(), 12);
}

TEST_F(DifficultyTest, HeroCounts) {
    svc().building_boosts.set_value("hero_count", 3);
    // Owned heroes come from the roster's collection.
    auto own = [](std::size_t n) {
        // Takes the first n heroes of the roster, so the later own(10) adds the first two a second
        // time.
        for (std::size_t i = 0; i < n; ++i) svc().heroes.add(svc().heroes.HEROES[i].key, 1, false);
    };
    own(2);
    EXPECT_EQ(d().max_hero_count(), 2);  // never more than owned
    own(10);
    EXPECT_EQ(d().max_hero_count(), 3);
    svc().all_boosts.add_boost(game::Boosts::MORE_HERO, 1.0);
    EXPECT_EQ(d().max_hero_count(), 4);
    d().set_mode(Difficulty::SINGLE_HERO, true);
    // The mode sets the building's 3 aside but not the boosts: one boost gives 1 here, and the
    // second one below gives 2.
    EXPECT_EQ(d().max_hero_count(), 1);
    svc().all_boosts.add_boost(game::Boosts::MORE_HERO, 1.0);
    EXPECT_EQ(d().max_hero_count(), 2);
    d().hero_count = 2;
    EXPECT_TRUE(d().hero_maxed());
    d().hero_count = 1;
    EXPECT_FALSE(d().hero_maxed());

    research("start_hero_count", 3);
    // Research asks for 3 heroes, but the start cannot exceed the maximum of 2.
    EXPECT_EQ(d().start_hero_count(), 2);
    d().add_start_hero = false;
    // With the option off a run starts with a single hero, whatever the research says.
    EXPECT_EQ(d().start_hero_count(), 1);
}

TEST_F(DifficultyTest, ScoreAndSwipe) {
    index(4);
    d().set_wave(20);
    // The score is the shown difficulty times the wave: (4 + 1) * 20 = 100.
    EXPECT_EQ(d().calculate_high_score(), 100);
    EXPECT_EQ(d().high_score, 100);
    d().set_wave(10);
    EXPECT_EQ(d().calculate_high_score(), 50);
    // The lower result is returned, but the stored best stays at 100.
    EXPECT_EQ(d().high_score, 100);
    d().set_mode(Difficulty::BRIBE, true);
    d().scale_calculate();
    d().set_wave(40);
    // Bribe's factor of 0.8 applies: 5 * 40 * 0.8 = 160. It counts because of the recalculation
    // above.
    EXPECT_EQ(d().calculate_high_score(), 160);

    research("swipe_power", 0.5);
    d().set_touch_damage(2);
    // One plus the research value is raised to the touch level: 1.5 * 1.5 = 2.25.
    EXPECT_DOUBLE_EQ(d().swipe_power, 2.25);
    EXPECT_NEAR(d().additional_touch_damage(), 1.21, 1e-12);
    research("swipe_choosen", 3);
    d().set_touch_damage(0);
    // With level 0 set, the research supplies 3, and the swipe power follows the resulting level:
    // 1.5 to the third is 3.375.
    EXPECT_DOUBLE_EQ(d().touch_damage(), 3);
    EXPECT_DOUBLE_EQ(d().swipe_power, 3.375);
    research("swipe_power", 0);
    d().set_touch_damage(5);
    // With no research the base is 1, so the level makes no difference.
    EXPECT_DOUBLE_EQ(d().swipe_power, 1.0);
}

TEST_F(DifficultyTest, RunStartAndNewRun) {
    double now = 1000;
    // The clock reads the local variable, so the test moves time by assigning to it.
    d().set_ticks([&now] { return now; });
    research("refresh_hero", 2);
    // These values stand for leftovers of an earlier run; the checks below require all of them to
    // be gone.
    d().currency_record["gold"] = 5;
    d().damages["Archer"] = {1, 2};
    d().time = 77;
    d().set_touch_damage(4);
    d().set_has_game(false);
    d().start_game();
    // Called after start_game, the same order a run needs: first the modes and multipliers are
    // settled, then the run's own values are reset.
    d().new_game();
    EXPECT_EQ(d().game_id, 1);
    EXPECT_EQ(d().wave(), 1);
    EXPECT_EQ(d().refresh_hero, 2);
    EXPECT_DOUBLE_EQ(d().touch_damage(), 0);
    EXPECT_DOUBLE_EQ(d().swipe_power, 1.0);
    EXPECT_TRUE(d().currency_record.empty());
    EXPECT_TRUE(d().damages.empty());
    EXPECT_DOUBLE_EQ(d().time, 0);
    now = 1600;
    d().record_time();
    // Time counts from the start of the run, 1600 - 1000 = 600. The leftover 77 is not part of it.
    EXPECT_DOUBLE_EQ(d().time, 600);

    // Refreshes used since the last save come back with reload_extra.
    save();
    d().refresh_hero = 0;
    d().reload_extra();
    EXPECT_EQ(d().refresh_hero, 2);
}

// ---- The "Difficulty" section --------------------------------------------------------------------------

TEST_F(DifficultyTest, TheSectionRoundTripsInItsOrder) {
    // Timeline 1 raises the cap to 11 levels, which makes index 10 a valid choice that the load
    // will keep.
    svc().ascensions.ascension = 1;
    d().set_max_available_difficulty(10);
    d().set_difficulty(10);
    d().previous_max = 11;
    d().set_mode(Difficulty::TOUGH, true);
    d().set_wave(33);
    d().refresh_hero = 2;
    research("swipe_power", 0.1);
    d().set_touch_damage(3);
    d().set_has_game(true);
    d().currency_record["gold"] = 12.5;
    d().time = 4321;
    d().damages["Archer"] = {10, 7.5};
    d().first_game = false;
    d().first_start = false;
    d().add_start_wave = true;
    d().add_start_hero = false;
    d().game_id = 9;
    d().high_score = 330;
    save();
    const Json first = stored();
    std::vector<std::string> keys;
    for (const auto& [k, v] : first.items()) keys.push_back(k);
    // Pins both names and order, so a renamed, missing or moved key fails here. swipe_power is not
    // among them, since it can be derived.
    EXPECT_EQ(keys, (std::vector<std::string>{"max_available_difficulty", "max_reached_wave", "previous_max",
                                               "difficulty", "modes", "wave", "wave_seed", "refresh_hero",
                                               "touch_damage", "in_game", "currency_record", "time", "damages",
                                               "first_game", "first_start", "add_start_wave", "add_start_hero",
                                               "game_id", "high_score"}));

    // Whole numbers come back as reals.
    Json reals = first;
    for (const char* k : {"max_available_difficulty", "difficulty", "wave", "game_id", "high_score"})
        reals[k] = reals[k].get<double>();
    const std::uint64_t seed = d().wave_seed;
    // Moves the live state away from the saved one, seed included, so the checks after the load
    // cannot pass on values that were simply left in place.
    d().set_wave(1);
    d().set_has_game(false);
    d().set_mode(Difficulty::TOUGH, false);
    load(reals);
    EXPECT_EQ(d().difficulty(), 10);
    EXPECT_EQ(d().wave(), 33);
    EXPECT_EQ(d().wave_seed, seed);
    EXPECT_TRUE(d().has_game());
    EXPECT_TRUE(d().get_mode(Difficulty::TOUGH));
    // Computed again on load from the stored touch damage 3 and the research 0.1: 1.1 to the third
    // is 1.331.
    EXPECT_NEAR(d().swipe_power, std::pow(1.1, 3), 1e-12);
    EXPECT_EQ(d().damages["Archer"].real, 7.5);
    save();
    // A load followed by a save must lose nothing and add nothing.
    EXPECT_EQ(stored(), first);
}

TEST_F(DifficultyTest, MissingDamagedAndForeignEntriesLoadSafely) {
    // Nothing stored: the defaults.
    load(Json::object());
    EXPECT_EQ(d().wave(), 1);
    EXPECT_EQ(d().previous_max, 10);
    EXPECT_TRUE(d().first_game);
    EXPECT_TRUE(d().first_start);
    EXPECT_TRUE(d().add_start_hero);
    EXPECT_FALSE(d().has_game());

    // first_start follows the stored first_game when it is missing.
    load(Json{{"first_game", false}});
    EXPECT_FALSE(d().first_start);

    // A wrong kind falls back for that key only; unknown modes survive the next save.
    load(Json{{"max_available_difficulty", 5},
              {"difficulty", "hard"},
              {"wave", 12},
              {"high_score", nullptr},
              {"in_game", 1},
              {"modes", {{"Rampage", true}, {"Tough", "yes"}, {"Moon Gravity", true}, {"Moon Phase", 3}}},
              {"damages", {{"Archer", {{"raw", "x"}, {"real", 4}}}, {"Ghost", 5}}},
              {"currency_record", {{"gold", 3}, {"paper", "lots"}}}});
    EXPECT_EQ(log.warnings().size(), 5u);
    EXPECT_EQ(d().max_available_difficulty(), 5);
    // The unlocked limit beside it loads as 5, so the bad text affects its own key alone.
    EXPECT_EQ(d().difficulty(), 0);
    EXPECT_EQ(d().wave(), 12);
    EXPECT_EQ(d().high_score, 0);
    // The stored 1 is a number and not a boolean, and it is not taken as true.
    EXPECT_FALSE(d().has_game());
    EXPECT_TRUE(d().get_mode(Difficulty::RAMPAGE));
    EXPECT_FALSE(d().get_mode(Difficulty::TOUGH));
    // The fallback also works inside an entry: the bad raw value does not cost Archer the good
    // real one. Ghost, which is no object, is left out altogether.
    EXPECT_DOUBLE_EQ(d().damages["Archer"].real, 4);
    EXPECT_EQ(d().damages.count("Ghost"), 0u);
    EXPECT_EQ(d().currency_record.size(), 1u);
    save();
    const Json modes = stored()["modes"];
    EXPECT_EQ(modes["Moon Gravity"], true);
    // Values under unknown mode names are written back as they came, even a number where modes
    // hold booleans.
    EXPECT_EQ(modes["Moon Phase"], 3);

    // A section that is no dictionary at all, a wave below the first and a number too big.
    svc().saves.s(Difficulty::SAVE_KEY, Json::object());
    svc().saves.section(Difficulty::SAVE_KEY) = 7;
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(d().wave(), 1);
    load(Json{{"wave", -3}, {"time", 1e300}, {"game_id", 1e30}});
    EXPECT_EQ(d().wave(), 1);
    // Kept far enough below the largest int that the next run's number is still one.
    EXPECT_EQ(d().game_id, 1 << 30);
    EXPECT_GT(std::numeric_limits<int>::max() - d().game_id, 1000);
    // Counts what was logged since the check of five above, not the whole test.
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(DifficultyTest, LoadingLowersADifficultyAboveTheTimelinesCap) {
    // The ascension layer reads its own section first on the same broadcast.
    svc().saves.s(game::Ascensions::SAVE_KEY, Json{{"ascension", 1}});  // cap 11
    load(Json{{"max_available_difficulty", 12}, {"difficulty", 12}});
    // The cap counts levels and the index starts at 0, so 11 levels allow index 10 at most.
    EXPECT_EQ(d().difficulty(), 10);
    svc().saves.s(game::Ascensions::SAVE_KEY, Json{{"ascension", 0}});
    load(Json{{"max_available_difficulty", 4}, {"difficulty", 9}, {"wave", 200}});
    EXPECT_EQ(d().difficulty(), 4);
    // The difficulty is lowered to 4 first, and that level ends at wave 70. Were the wave clamped
    // before, against index 9, it would come out as 120.
    EXPECT_EQ(d().wave(), 70);
}

TEST_F(DifficultyTest, ATimelineThreeSaveKeepsItsDifficultyAndResearchWaves) {
    // The ascension layer and the research are read before this section (they come first in the
    // service order), so their caps are in effect when it is read.
    svc().saves.s(game::Ascensions::SAVE_KEY, Json{{"ascension", 3}});  // cap 14
    research("max_wave", 25);
    load(Json{{"max_available_difficulty", 13}, {"difficulty", 13}, {"wave", 140}, {"max_reached_wave", 140}});
    EXPECT_EQ(d().difficulty(), 13);
    // 120 waves of the level plus 25 from research.
    EXPECT_EQ(d().max_wave(), 145);
    EXPECT_EQ(d().wave(), 140);
    save();
    EXPECT_EQ(stored()["difficulty"], 13);
    // Clamped without the research, the wave would have dropped to 120 and the next save would
    // have made the loss permanent.
    EXPECT_EQ(stored()["wave"], 140);
}

TEST_F(DifficultyTest, AResumedWaveRepeatsItsMutationsAfterALoadInPlace) {
    index(9);
    d().set_wave(100);
    const Difficulty::Buffs mutations = d().buff_buffs({});
    save();
    // Moves to another wave and draws there, so both the seed and the drawn mutations in memory
    // are the wrong ones when the load arrives.
    d().set_wave(101);
    d().buff_buffs({});
    // The HUD draws the mutation line on the announcement.
    std::vector<Difficulty::Buffs> drawn;
    std::vector<std::string> heard;
    d().wave_changed.connect([&] {
        heard.push_back("wave");
        // Draws inside the handler on purpose. The saved seed has to be in place before
        // wave_changed is sent, or this would fix mutations from the old one.
        d().buff_info();
        drawn.push_back(d().buff_buffs({}));
    });
    d().game_mode_changed.connect([&] { heard.push_back("mode"); });
    svc().saves.load_all_signal.emit();
    // The research tree reads its section first, and its recount announces the start-wave research.
    EXPECT_EQ(heard, (std::vector<std::string>{"mode", "wave", "mode"}));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], mutations);
    EXPECT_EQ(d().wave(), 100);
}

TEST_F(DifficultyTest, AnAscensionRewritesTheSection) {
    struct Case {
        int timeline, world;
        int m;
    };
    // A timeline starts the player at index timeline + 3, so 1 gives 4 and 5 gives 8. A new world
    // starts at 0.
    const Case cases[] = {{1, 0, 4}, {2, 0, 5}, {3, 0, 6}, {4, 0, 7}, {5, 0, 8}, {0, 1, 0}};
    for (const auto& c : cases) {
        // Every value set here differs from what the ascension should leave, so a field the reset
        // forgets shows up.
        d().set_max_available_difficulty(9);
        d().set_difficulty(9);
        d().set_mode(Difficulty::RAMPAGE, true);
        d().set_wave(30);
        d().set_has_game(true);
        d().first_game = false;
        d().first_start = false;
        d().high_score = 777;
        d().game_id = 12;
        d().add_start_wave = true;
        d().previous_max = 15;
        // Set before the signal, because the reset reads the timeline and the world to find the
        // new limit.
        svc().ascensions.ascension = c.timeline;
        svc().ascensions.new_world = c.world;
        svc().ascensions.start_ascension.emit();
        EXPECT_EQ(d().max_available_difficulty(), c.m) << c.timeline;
        EXPECT_EQ(d().difficulty(), c.m) << c.timeline;
        // first_start, the high score and the game number outlive the ascension, while first_game
        // below is set again.
        EXPECT_FALSE(d().first_start);
        EXPECT_EQ(d().high_score, 777);
        EXPECT_EQ(d().game_id, 12);
        EXPECT_TRUE(d().first_game);
        EXPECT_EQ(d().wave(), 1);
        EXPECT_EQ(d().max_reached_wave, 1);  // the next run's first wave
        EXPECT_FALSE(d().has_game());
        EXPECT_TRUE(d().modes().empty());
        EXPECT_FALSE(d().add_start_wave);
        // Back at 10 although later timelines have a higher cap, so check_max_difficulty can
        // announce the added levels.
        EXPECT_EQ(d().previous_max, 10);
    }
}

TEST_F(DifficultyTest, TheBalanceEstimatePutsTheRunBack) {
    index(2);
    d().set_wave(17);
    // The estimate works with index 9 and 120 waves on the live object, so it has to put index 2
    // and wave 17 back afterwards.
    const Json info = d().drop_info(9, 120, true);
    EXPECT_EQ(d().difficulty(), 2);
    EXPECT_EQ(d().wave(), 17);
    EXPECT_EQ(info["difficulty"], 9);
    EXPECT_EQ(info["max_wave"], 120);
    // Mixes the requested index 9 with the run's own wave 17: 9.9 + 2.579 = 12.479.
    EXPECT_NEAR(info["elite"].get<double>(), 1.1 * 9 + std::log(17.0) / std::log(3.0), 1e-9);
    // 18 is the size of wave 1 at the first difficulty; waves grow, so the sum over 120 of them
    // must exceed 120 * 18 = 2160.
    EXPECT_GT(info["all_monster_count"].get<double>(), 120 * 18);
    EXPECT_GT(info["coin"].get<double>(), 0);
    EXPECT_GT(info["hero_coin"].get<double>(), 0);
    const Json plain = d().drop_info(9, 120, false);
    // The last argument switches elites on or off, and the coins they add make the difference
    // checked next.
    EXPECT_DOUBLE_EQ(plain["all_elite_count"].get<double>(), 0);
    EXPECT_LT(plain["coin"].get<double>(), info["coin"].get<double>());

    debug_display_on();
    d().print_wave_info();
    const auto printed = log.prints();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("Time ", 0), 0u);
    EXPECT_NE(printed[0].find("start wave 17, wave duration"), std::string::npos) << printed[0];
}

// Uses the store fixture because an upload can be seen only where a store receives it.
class DifficultyStoreTest : public game::fakes::StoreBuildTest {};

TEST_F(DifficultyStoreTest, TheHighScoreGoesToTheBoardAndADebugBuildKeepsItsOwn) {
    auto& store = start_store();
    svc().leaderboards.init_leaderboard();
    // Runs four frames so the leaderboards can finish starting up; the check below stops the test
    // if they have not.
    for (int i = 0; i < 4; ++i) tree.step(1.0 / 60.0);
    ASSERT_TRUE(svc().leaderboards.initialized);
    game::Difficulty& d = svc().difficulty;
    svc().global.debug_build = false;
    d.upload_score();  // nothing yet
    // A high score of 0 is not sent at all.
    EXPECT_EQ(store.count("upload_leaderboard_score"), 0);
    d.high_score = 160;
    d.upload_score();
    ASSERT_EQ(store.count("upload_leaderboard_score"), 1);
    EXPECT_EQ(store.of("upload_leaderboard_score")[0].value, 160);
    // A debug build sends a token score; the player's own stays, since it is saved.
    svc().global.debug_build = true;
    d.upload_score();
    EXPECT_EQ(store.of("upload_leaderboard_score")[1].value, 10);
    EXPECT_EQ(d.high_score, 160);
}

}  // namespace
