/*
 * Runs monsters through their specials, rampage, splitting, revival and death by stepping a scene
 * tree at sixty frames a second, then reads the fields, child nodes and records that result. A
 * test builds a placed monster with monster(), and init_and_start() then applies its buffs. Hits
 * are imitated by setting the status block's HP, which starts a split or a death within the call,
 * while the waits that follow are played out with seconds(). Kills, monsters left, difficulty and
 * warnings live in shared services, so they carry over from one monster to the next within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/bars.hpp"
#include "game/combat/boss.hpp"
#include "game/combat/boss_dragon.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/monster.hpp"
#include "game/core/currencies.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/skills/attach_effect.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game::character_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A field of monsters of the kind "slime", whose pool the split copies come from.
class MonsterTest : public CharacterTest {
protected:
    static constexpr const char* KIND = "slime";

    MonsterTest() {
        // The kind's pool is the wave composition's; its scene is the art's, given here.
        engine::scenes().add(SCENE, [this] { return make_body<Monster>(); });
        // Raised before any test picks its difficulty; the highest one used below is 5.
        svc().difficulty.set_max_available_difficulty(9);
    }
    // The registered factory captures this fixture, so it must be gone before the fixture is.
    ~MonsterTest() override { engine::scenes().remove(SCENE); }
    static constexpr const char* SCENE = "MonsterSlime";

    // Used both by the scene factory, for pooled copies, and by monster(). A body has only frames
    // and a hit shape; status, buffs and place come from whoever asked for it.
    template <class T>
    std::unique_ptr<T> make_body() {
        auto m = std::make_unique<T>();
        m->set_frames(frames);
        m->set_hit_shape(engine::Shape2D::circle(15.0f));
        return m;
    }

    // A placed, unstarted monster with a fresh block (damage 10, HP 100).
    template <class T = Monster>
    T* monster(std::vector<std::pair<std::string, double>> buffs = {}, bool boss = false) {
        auto own = make_body<T>();
        T* m = own.get();
        // With this set, recycle_self() puts the monster in the pool under its character key, and
        // a later create for that key can return the same object.
        m->can_recycle = true;
        m->character_key = KIND;
        m->buffs = std::move(buffs);
        m->has_reward = true;
        // A monster that walked would spoil the split test, which measures the copies' places from
        // (500, 300).
        m->moveable = false;
        auto s = std::make_unique<Status>(10.0, 100.0);
        s->set_type(boss ? C::TYPE::BOSS : C::TYPE::MONSTER);
        s->parent_type = "enemy";
        s->character_key = KIND;
        m->set_status(std::move(s));
        m->seek_range = enemy_seek;
        m->set_position({500.0f, 300.0f});
        tree.root()->add_child(std::move(own));
        // No wave has spawned this monster, so it is added to the count of those left by hand;
        // splits and deaths then adjust that count.
        svc().monster_manager.add_left();
        return m;
    }

    // Rounds to the nearest frame, as a division landing just under a whole number would lose one
    // if cut off: 4.7 s is 282 frames.
    void seconds(double s) { step(static_cast<int>(std::lround(s / kFrame))); }

    // Looks at the root's direct children only, which is where copies land when their parent
    // stands there. A recycled copy has left the tree and is not listed.
    std::vector<Monster*> copies() const {
        std::vector<Monster*> out;
        for (const auto& c : tree.root()->children())
            if (auto* m = dynamic_cast<Monster*>(c.get()); m && m->splitted) out.push_back(m);
        return out;
    }

    std::vector<AttachEffect*> effects(Monster* m) const {
        std::vector<AttachEffect*> out;
        for (const auto& c : m->attach_holder().children())
            if (auto* e = dynamic_cast<AttachEffect*>(c.get())) out.push_back(e);
        return out;
    }

    // A running total for the whole test, so a loop that kills several monsters has to compare
    // with a value read beforehand.
    double kills() const { return svc().records.value(Records::MISCS::ENEMY_KILLED); }
};

// ---- Specials ------------------------------------------------------------------------------

TEST_F(MonsterTest, SpecialsRoundSkipBelowTheirMinimumAndSetTheirFields) {
    // A revive or split of -1 means the special was not applied. Level 2 of tough turns 100 HP
    // into 140, level 1 of aggressive turns 10 damage into 12, and level 4 of revive gives 0.8.
    struct Case {
        const char* key;
        double level;
        double hp, damage, revive, split;
    } cases[] = {
        {"tough", 2.0, 140.0, 10.0, -1.0, -1.0},
        {"tough", 2.4, 140.0, 10.0, -1.0, -1.0},  // rounded to 2
        {"aggressive", 1.0, 100.0, 12.0, -1.0, -1.0},
        {"revive", 4.0, 100.0, 10.0, 0.8, -1.0},
        {"revive", 0.4, 100.0, 10.0, -1.0, -1.0},  // rounds to 0, below the minimum 1
        {"split", 1.9, 100.0, 10.0, -1.0, -1.0},   // not rounded, below its minimum 2
        {"split", 2.6, 100.0, 10.0, -1.0, 2.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.level));
        Monster* m = monster({{c.key, c.level}});
        m->init_and_start();
        EXPECT_NEAR(m->status->max_hp_r(), c.hp, 1e-9);
        EXPECT_NEAR(m->status->base_damage(), c.damage, 1e-9);
        EXPECT_NEAR(m->revive, c.revive, 1e-9);
        EXPECT_NEAR(m->split, c.split, 1e-9);
        // queue_free() only marks the monster, and end_frame() lets it go before the next case
        // places another on the same spot.
        m->queue_free();
        end_frame();
    }
}

TEST_F(MonsterTest, BadSpecialsAreSkippedWithALogLine) {
    // The unknown name comes first, so the HP raised by tough shows that the loop carried on past
    // it.
    Monster* m = monster({{"no_such_special", 3.0}, {"tough", 1.0}});
    m->init_and_start();
    const auto w = log.warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find("no_such_special"), std::string::npos);
    EXPECT_NEAR(m->status->max_hp_r(), 120.0, 1e-9);  // the rest still applies
}

TEST_F(MonsterTest, HpRegenerationFollowsBossDifficultyAndHyperRecovery) {
    // Before the global reduction the rows come to 2, 0.4, 1 and 12 HP per second: a boss gets a
    // fifth of the usual rate, and Hyper Recovery adds 5 % of the base to the normal 1 %.
    struct Case {
        bool boss;
        int difficulty;
        bool hyper;
        double per_second;
    } cases[] = {
        // base = 2 × 100 HP × 1.0, halved at difficulty 0
        {false, 1, false, 200.0 * 0.01},
        {true, 1, false, 200.0 * 0.002},
        {false, 0, false, 100.0 * 0.01},
        {false, 1, true, 200.0 * 0.01 + 200.0 * 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per_second);
        svc().difficulty.set_difficulty(c.difficulty);
        // Set on every pass, off as well as on, because the difficulty service keeps the mode from
        // the case before.
        svc().difficulty.set_mode("Hyper Recovery", c.hyper);
        Monster* m = monster({{"hp_regeneration", 2.0}}, c.boss);
        m->init_and_start();
        EXPECT_NEAR(m->status->hp_regeneration(), c.per_second * svc().all_boosts.hp_reg_reduced(), 1e-9);
        m->queue_free();
        end_frame();
    }
}

TEST_F(MonsterTest, TimedSpecialsRepeatByLevelAndOneOffsTakeTheLevelAsScale) {
    Monster* m = monster({{"rampage", 10.0}, {"armor", 3.0}});
    m->init_and_start();
    ASSERT_EQ(m->buff_timers.size(), 1u);  // armour has no period
    // The level goes into the period: at level 10 it is 12 / 2.5 = 4.8 s, so the checks at 4.7 s
    // and 4.9 s below lie on either side of the first firing.
    EXPECT_NEAR(m->buff_timers[0]->wait_time(), 12.0 / 2.5, 1e-9);
    auto now = effects(m);
    // Only the armour is there at the start, since the rampage waits a full period before it first
    // fires.
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->type, "armor");
    EXPECT_DOUBLE_EQ(now[0]->scale, 3.0);

    // The armour's own effect may have run out by then: only the rampage's arrival counts.
    auto rampage = [&]() -> AttachEffect* {
        for (AttachEffect* e : effects(m))
            if (e->type == "rampage") return e;
        return nullptr;
    };
    seconds(4.7);
    EXPECT_EQ(rampage(), nullptr);
    seconds(0.2);
    ASSERT_NE(rampage(), nullptr);
    // A repeating special fires at scale 1, its level being spent on the period, whereas the
    // armour above took its level 3 as its scale.
    EXPECT_DOUBLE_EQ(rampage()->scale, 1.0);

    // Paused with the monster: no firing while it is held.
    const double left = m->buff_timers[0]->time_left();
    m->process_enabled(false);
    seconds(10.0);
    // Compared exactly: a held timer must not move at all, even over two of its periods.
    EXPECT_DOUBLE_EQ(m->buff_timers[0]->time_left(), left);
}

// ---- Rampage -------------------------------------------------------------------------------

TEST_F(MonsterTest, NoRampageAtTheStartDifficulty) {
    svc().difficulty.set_difficulty(Difficulty::START_DIFFICULTY);
    Monster* m = monster();
    m->init_and_start();
    // Far longer than the 34 s after which a monster at difficulty 5 begins its rampage.
    seconds(120.0);
    EXPECT_FALSE(m->start_rampage);
    EXPECT_EQ(m->rampage_count, 0);
}

TEST_F(MonsterTest, RampageStartsAfterScaledTimeAndSteps) {
    svc().difficulty.set_difficulty(5);  // timer scale 0.86: 34 s, then every 17 s
    Monster* m = monster();
    m->init_and_start();
    EXPECT_EQ(m->time_to_start_ramage_scaled, 34);
    EXPECT_EQ(m->rampage_interval_scaled, 17);
    // Reaching the start time only sets the flag. The first step comes a whole interval later, at
    // 34 + 17 = 51 s, which the next wait passes by a tenth of a second.
    seconds(34.1);
    EXPECT_TRUE(m->start_rampage);
    EXPECT_EQ(m->rampage_count, 0);
    seconds(17.0);
    ASSERT_EQ(m->rampage_count, 1);
    // One step multiplies damage and the summon, attack and move scales by 1.3 and adds 0.05 to
    // the resistance; it also lowers the sprite's red to 0.8.
    EXPECT_NEAR(m->status->base_damage(), 13.0, 1e-9);
    EXPECT_NEAR(m->attach_resistance, 0.05, 1e-12);
    EXPECT_NEAR(m->summon_mob_scale, 1.3, 1e-12);
    EXPECT_NEAR(m->attack_speed_scale, 1.3, 1e-12);
    EXPECT_NEAR(m->move_speed_scale(), 1.3, 1e-12);
    EXPECT_NEAR(m->sprite().self_modulate().r, 0.8f, 1e-6);
}

TEST_F(MonsterTest, RampageAtTheSpeedCapStillGrowsDamageAndResistancesAndIgnoresTheShieldFrom100) {
    svc().difficulty.set_difficulty(5);
    Monster* m = monster();
    m->init_and_start();
    for (int i = 0; i < 5; ++i) m->rampage_step();  // 1.3^5 > 3: capped at 3
    EXPECT_DOUBLE_EQ(m->attack_speed_scale, 3.0);
    const double move = m->move_speed_scale();
    const double damage = m->status->base_damage();
    // The sixth step finds the speeds at their cap and leaves them alone, but damage still grows
    // by 1.3 and resistance reaches 6 × 0.05 = 0.30.
    m->rampage_step();
    EXPECT_DOUBLE_EQ(m->attack_speed_scale, 3.0);
    EXPECT_DOUBLE_EQ(m->move_speed_scale(), move);
    EXPECT_NEAR(m->status->base_damage(), damage * 1.3, 1e-6);
    EXPECT_NEAR(m->attach_resistance, 0.30, 1e-9);
    // Steps 7 to 99, with the shield still respected after the last of them; the single call that
    // follows is the hundredth.
    for (int i = 6; i < 99; ++i) m->rampage_step();
    EXPECT_FALSE(m->status->ignore_wall_shield);
    m->rampage_step();
    EXPECT_TRUE(m->status->ignore_wall_shield);
}

TEST_F(MonsterTest, AReusedMonsterStartsWithAFreshRampageClock) {
    svc().difficulty.set_difficulty(5);
    // The special is there to fill buffs and buff_timers, so that finding them empty after reuse
    // means something.
    Monster* m = monster({{"rampage", 1.0}});
    m->init_and_start();
    // Sixty seconds lies between the first step at 51 s and the second at 68 s, hence a count of
    // exactly one.
    seconds(60.0);
    ASSERT_EQ(m->rampage_count, 1);
    m->recycle_self();
    auto again = svc().pool.create_as<Monster>(KIND);
    ASSERT_EQ(again.get(), m);
    // Nothing has started the monster again yet, so these values come from the trip through the
    // pool and not from init_and_start().
    EXPECT_EQ(again->rampage_count, 0);
    EXPECT_FALSE(again->start_rampage);
    EXPECT_EQ(again->rampage_timer, 0.0);
    EXPECT_TRUE(again->buff_timers.empty());
    EXPECT_TRUE(again->buffs.empty());
    EXPECT_DOUBLE_EQ(again->summon_mob_scale, 1.0);
}

// ---- Split ---------------------------------------------------------------------------------

TEST_F(MonsterTest, SplitsIntoItsCountAtItsRatio) {
    // The whole part of the level is the number of copies, and half its fraction is added to a
    // threshold of 0.5: 2.6 gives two copies at 0.5 + 0.3 = 0.8, and 3.8 gives three at 0.9.
    struct Case {
        double level;
        double ratio;
        std::size_t count;
    } cases[] = {{2.6, 0.8, 2}, {3.8, 0.9, 3}, {2.0, 0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Monster* m = monster({{"split", c.level}});
        m->init_and_start();
        EXPECT_NEAR(m->split_ratio, c.ratio, 1e-9);
        // One HP above the threshold must do nothing; one HP below it starts the split inside
        // set_hp(), before any frame is stepped.
        m->status->set_hp(100.0 * c.ratio + 1.0);
        seconds(0.5);
        EXPECT_TRUE(copies().empty());
        m->status->set_hp(100.0 * c.ratio - 1.0);
        EXPECT_TRUE(m->splitting);
        seconds(0.7);  // the 0.3 s wait, then the 0.3 s spread
        auto made = copies();
        ASSERT_EQ(made.size(), c.count);
        for (std::size_t i = 0; i < made.size(); ++i) {
            Monster* k = made[i];
            // A copy has 80 % of the parent's maximum HP and damage but keeps its HP ratio: with
            // the parent at 79 of 100, a copy stands at 63.2 of 80.
            EXPECT_NEAR(k->status->max_hp_r(), 80.0, 1e-9);
            EXPECT_NEAR(k->status->base_damage(), 8.0, 1e-9);
            EXPECT_NEAR(k->status->hp_ratio(), (100.0 * c.ratio - 1.0) / 100.0, 1e-9);
            EXPECT_TRUE(k->hp_notifications.empty());  // copies never split again
            EXPECT_FALSE(k->status->invincible);
            // Copies are spread over a half circle from end to end. Three of them get angles of 0,
            // 90 and 180 degrees, which puts them above, to the right of and below the parent, one
            // radius away.
            const double a = static_cast<double>(i) * std::numbers::pi / static_cast<double>(made.size() - 1);
            EXPECT_NEAR(k->position().x, 500.0 + std::sin(a) * m->radius, 1e-3);
            EXPECT_NEAR(k->position().y, 300.0 - std::cos(a) * m->radius, 1e-3);
            // Recycling takes the copy away without counting a kill, and leaves copies() empty for
            // the next case.
            k->recycle_self();
        }
        seconds(2.0);  // the parent's death without a reward
        EXPECT_EQ(kills(), 0.0);
    }
}

TEST_F(MonsterTest, AKillingBlowAboveTheThresholdStillSplitsAndAFamilyPaysOnce) {
    Monster* m = monster({{"split", 2.6}});
    m->init_and_start();
    // One blow takes the monster from full HP past the threshold to 0, and the split goes ahead of
    // the death.
    m->status->set_hp(0.0);
    EXPECT_TRUE(m->splitting);
    seconds(0.5);
    auto made = copies();
    ASSERT_EQ(made.size(), 2u);
    // The parent's ratio is 0 here, which would give copies without HP; they get 0.1 instead, 8 of
    // their 80.
    for (Monster* k : made) EXPECT_NEAR(k->status->hp_ratio(), 0.1, 1e-9);
    seconds(2.0);
    EXPECT_EQ(kills(), 0.0);  // the parent pays nothing
    // The parent has left the count and its two copies have taken its place.
    EXPECT_EQ(svc().monster_manager.left(), 2);

    // The first copy to die pays nothing because another of the family is alive; the last one pays
    // the single kill.
    made[0]->status->set_hp(0.0);
    seconds(2.0);
    EXPECT_EQ(kills(), 0.0);
    made[1]->status->set_hp(0.0);
    seconds(2.0);
    EXPECT_EQ(kills(), 1.0);
    EXPECT_EQ(svc().monster_manager.left(), 0);
}

TEST_F(MonsterTest, SplitGuards) {
    // A kind without a pool: no copies, a warning, and the monster still dies.
    Monster* m = monster({{"split", 2.0}});
    // Copies are created from the pool under this key, so an unregistered key leaves the split
    // with nothing. Recycling is off as well, so the monster itself does not go into the pool
    // under that key.
    m->character_key = "no_pool";
    m->can_recycle = false;
    m->init_and_start();
    m->status->set_hp(10.0);
    seconds(0.5);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(copies().empty());
    // A count below 2 gives nothing and divides by nothing.
    Monster* p = monster();
    // The whole part of 1.9 is 1, and the spread divides by the count minus one.
    EXPECT_TRUE(svc().monster_manager.split(1.9, *p, 7).empty());
    // A kill that forbids revive and split disarms the threshold.
    Monster* q = monster({{"split", 2.0}});
    q->init_and_start();
    // Cleared after the start, when the threshold is already in place, so the field has to be
    // looked at again as the HP drops; the monster then goes straight to dying.
    q->split = 0.0;
    q->status->set_hp(0.0);
    EXPECT_FALSE(q->splitting);
    EXPECT_TRUE(q->dying);
}

TEST_F(MonsterTest, ASplitWaitsWhileItsFieldIsOutOfTheTree) {
    // A field taken out mid-split (a scene change) holds the split; back in, the copies land
    // in that field and the wave still counts them.
    auto* field = tree.root()->make_child<engine::Node>("Field");
    Monster* m = monster({{"split", 2.0}});
    // monster() places it under the root, so it is moved before it starts; the copies are then
    // expected in the field and not beside it.
    field->add_child(tree.root()->remove_child(m));
    m->init_and_start();
    m->status->set_hp(10.0);
    ASSERT_TRUE(m->splitting);
    // Ownership of the field, with the monster in it, passes to this pointer, which keeps both
    // alive outside the tree. The second that follows is longer than the whole split would take.
    std::unique_ptr<engine::Node> away = tree.root()->remove_child(field);
    seconds(1.0);
    EXPECT_EQ(away->children().size(), 1u);  // no copies yet
    field = tree.root()->add_child(std::move(away));
    seconds(0.7);
    std::size_t landed = 0;
    // copies() sees only the root's own children, so the field is searched here directly.
    for (const auto& c : field->children())
        if (auto* k = dynamic_cast<Monster*>(c.get()); k && k->splitted) ++landed;
    EXPECT_EQ(landed, 2u);
    EXPECT_EQ(svc().monster_manager.left(), 2);
}

// ---- Death ---------------------------------------------------------------------------------

TEST_F(MonsterTest, ReviveLevels) {
    // Each level is worth 0.2 of a revive and only whole ones count: level 4 gives 0.8 and so
    // none, 5 gives one and 10 gives two.
    struct Case {
        double level;
        int revives;
    } cases[] = {{4.0, 0}, {5.0, 1}, {10.0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const double before = kills();
        Monster* m = monster({{"revive", c.level}});
        m->init_and_start();
        for (int i = 0; i < c.revives; ++i) {
            m->status->set_hp(0.0);
            EXPECT_TRUE(m->dying);
            // While a revive is pending the monster cannot be hurt, though it already counts as
            // dying.
            EXPECT_TRUE(m->status->invincible);
            seconds(1.0);
            EXPECT_FALSE(m->dying);
            EXPECT_NEAR(m->status->hp(), 100.0, 1e-9);  // full HP
            EXPECT_EQ(kills(), before);
        }
        // The revives are used up, so this death is final and the only one to add a kill.
        m->status->set_hp(0.0);
        seconds(2.0);
        EXPECT_EQ(kills(), before + 1.0);
    }
}

TEST_F(MonsterTest, DeathPaysRewardsOnceAndTheBadgeOnlyOnFinalDeath) {
    // Level 5 buys exactly one revive, so the boss dies twice and the rewards may come only with
    // the second death.
    Boss* b = monster<Boss>({{"revive", 5.0}}, true);
    b->badge_key = "greed";
    b->init_and_start();
    b->status->gold_robbed = 30.0;
    int bosses = 0;
    // Counts over both deaths, so a final value of 1 shows that the revived one sent no signal.
    svc().monster_manager.boss_killed.connect([&](Monster*) { ++bosses; });
    const double gold = svc().currencies.gold();
    b->status->set_hp(0.0);  // revives
    seconds(1.0);
    EXPECT_FALSE(svc().ascensions.defeated("greed"));
    b->status->set_hp(0.0);
    seconds(2.0);
    EXPECT_TRUE(svc().ascensions.defeated("greed"));
    for (const auto& w : log.warnings()) EXPECT_EQ(w, "currency icons not inside tree");  // no HUD here
    EXPECT_EQ(kills(), 1.0);
    EXPECT_EQ(svc().records.value(Records::MISCS::BOSS_KILLED), 1.0);
    EXPECT_EQ(bosses, 1);
    EXPECT_GE(svc().currencies.gold() - gold, 30.0);  // the stolen 30 come back on top of the boss loot
    const auto* codex = svc().magic_dictionary.entry(MagicDictionary::ENEMIES, KIND);
    ASSERT_NE(codex, nullptr);
    EXPECT_TRUE(codex->unlocked);
}

TEST_F(MonsterTest, AGiftOnTheMonsterIsCountedEvenThoughDyingRemovesIt) {
    Monster* m = monster();
    m->init_and_start();
    m->double_chance = 0.7;
    m->status->set_hp(0.0);
    // Read with no frame stepped in between: the chance is copied as the HP reaches 0, before
    // dying clears what is attached.
    EXPECT_DOUBLE_EQ(m->dying_double_chance, 0.7);
}

// ---- Bosses --------------------------------------------------------------------------------

TEST_F(MonsterTest, BossesHaveTallAlwaysShownBarsAndTheDragonStartsDark) {
    BossDragon* d = monster<BossDragon>({}, true);
    d->elite = false;
    d->init_and_start();
    EXPECT_DOUBLE_EQ(d->bar_y_scale, 2.0);
    EXPECT_TRUE(d->show_rampage_text);
    EXPECT_FALSE(d->bars().hide_hp_when_full);
    // The HP is full at this point, when a bar that hides at full would not be showing.
    EXPECT_TRUE(d->bars().over_shown());
    EXPECT_EQ(d->sprite_key(), "dragon_dark");
    const auto dark = Elements::index(Elements::E::Dark);
    // The boss begins with its whole resistance in dark; switching moves it to another element.
    EXPECT_DOUBLE_EQ(d->status->element_resistance[dark], 1.0);
    d->switch_element();
    EXPECT_NE(d->sprite_key(), "dragon_dark");
    EXPECT_DOUBLE_EQ(d->status->element_resistance[dark], 0.0);
    // The new element is not named, so the sum stands in for it: with dark back at 0, a total of 1
    // shows that the resistance moved and neither grew nor got lost.
    double sum = 0.0;
    for (double r : d->status->element_resistance) sum += r;
    EXPECT_DOUBLE_EQ(sum, 1.0);
}

}  // namespace
}  // namespace game::character_test
