/*
 * Runs fighters through attacks, damage, targeting, movement and their end on a small field with a
 * castle and two shared seek areas. The fixture swaps the plain attack for a skill that counts its
 * casts, so a test can see when a hit lands and on whom. A fighter has to be started before it
 * acts, and a step of the tree lets the seek areas notice bodies. Time advances in steps of 1/60
 * s, and the step counts follow from the cast of 0.4 s with four frames. Damage tests bypass the
 * skill and call on_hit directly with a fake bullet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/bars.hpp"
#include "game/combat/characters.hpp"
#include "game/core/pool.hpp"
#include "game/core/test.hpp"
#include "game/ui/segment_progress.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game::character_test {
namespace {

// The view of a bullet that a hit reads.
class FakeBullet : public engine::Node, public HitSource {
public:
    // Weak, so a status that has gone reads as null instead of dangling. A null source is also how
    // a test gives a bullet without a striker.
    engine::Weak<Status> from;
    std::string side = "player";
    const Skill* skill = nullptr;
    // Chances from 0 to 1. The zeros switch the special kills off, so a plain bullet does ordinary
    // damage.
    double gift = 0.0, boss_death = 0.0, death = 0.0;
    Status* source_status() const override { return from.get(); }
    std::string_view source_type() const override { return side; }
    const Skill* source_skill() const override { return skill; }
    double fatal_and_cannot_revive() const override { return gift; }
    double instant_death_boss() const override { return boss_death; }
    double instant_death() const override { return death; }
};

// Counts the death hook.
class CountingCharacter : public Character {
public:
    int freed = 0;

protected:
    void before_free() override { ++freed; }
};

// A boss wearing a fire or a water set.
class SwitchingBoss : public Character {
public:
    // The map's keys are the names that switch_element accepts, and each skin carries the element
    // that the boss then resists.
    std::map<std::string, SpriteSkin, std::less<>> replace_sprites() const override {
        return {{"fire", {11, Elements::E::Fire}}, {"water", {12, Elements::E::Water}}};
    }
};

const std::vector<Elements::E> kNormal{Elements::E::Normal};

// ---- Skill list and attack cycle ---------------------------------------------------------

TEST_F(CharacterTest, SkillListWeights) {
    struct Case {
        double weight;
        int wave;
        const char* name;
        std::size_t entries;
    };
    svc().difficulty.set_mode("Infinite", true);  // so that wave 250 is a wave of the run
    // The extra weight depends on the wave. Both amounts are checked before the table is used,
    // since its expected counts build on 2 and 3.
    svc().difficulty.set_wave(1);
    const int low = svc().difficulty.extra_skill_weight(false);
    svc().difficulty.set_wave(250);
    const int high = svc().difficulty.extra_skill_weight(false);
    ASSERT_EQ(low, 2);
    ASSERT_EQ(high, 3);
    // A weight becomes that many entries, cut down to whole numbers (0.9 gives none) and capped at
    // 10. A negative weight is first raised by the difficulty's extra: -2 + 3 = 1 entry at wave
    // 250, but -2 + 2 = 0 at wave 1. Positive weights get no extra, and an unknown skill adds
    // nothing.
    const Case cases[] = {
        {3, 1, "normal_attack", 3},  {15, 1, "normal_attack", 10}, {-2, 250, "normal_attack", 1},
        {-2, 1, "normal_attack", 0}, {1, 1, "no_such_skill", 0},   {0.9, 1, "normal_attack", 0},
    };
    for (const Case& c : cases) {
        svc().difficulty.set_wave(c.wave);
        Character* f = fighter("enemy", {500, 300});
        f->s_names = {SkillEntry{c.name, c.weight}};
        f->init_and_start();
        EXPECT_EQ(f->skills.size(), c.entries) << c.name << " weight " << c.weight;
        // Without entries there is no current skill, so code that uses it must expect null.
        EXPECT_EQ(f->skill != nullptr, c.entries > 0);
    }
}

TEST_F(CharacterTest, TimerAndCastTimesClampBadSpeeds) {
    Character* f = fighter("player", {300, 300});
    start(f);
    f->set_attack_interval(0.05);
    // The wait between attacks never drops under 0.1 s, however short the interval.
    EXPECT_DOUBLE_EQ(f->timer_wait(), 0.1);
    EXPECT_DOUBLE_EQ(f->attack_timer().wait_time(), 0.1);
    f->set_attack_interval(2.0);
    f->set_attack_speed(2.0);
    // Speed divides the interval, 2.0 / 2.0 = 1.0 s, and the cast in the same way.
    EXPECT_DOUBLE_EQ(f->timer_wait(), 1.0);
    EXPECT_DOUBLE_EQ(f->cast_time(), 0.4 / 2.0);
    svc().difficulty.set_mode("Slow Motion", true);
    // The mode doubles the cast from 0.2 s to 0.4 s. It is switched off again because the checks
    // below count on normal times.
    EXPECT_DOUBLE_EQ(f->cast_time(), 0.4);
    svc().difficulty.set_mode("Slow Motion", false);

    // A speed of 0 or below gives long but finite times, with a warning.
    for (double bad : {0.0, -3.0}) {
        f->set_attack_speed(bad);
        EXPECT_TRUE(std::isfinite(f->timer_wait()));
        // A speed that is 0 or negative is replaced by MIN_SPEED before the division.
        EXPECT_DOUBLE_EQ(f->timer_wait(), 2.0 / Character::MIN_SPEED);
        EXPECT_TRUE(std::isfinite(f->cast_time()));
        EXPECT_GT(f->cast_time(), 0.0);
    }
    EXPECT_EQ(log.warnings().size(), 1u);  // once per fighter
    f->skill->cast_time = 0.0;
    f->set_attack_speed(1.0);
    // A cast of no length still lasts one frame of 1/60 s.
    EXPECT_NEAR(f->cast_time(), 1.0 / 60.0, 1e-6);
}

TEST_F(CharacterTest, HitLandsOnceOnTheLastFrameAlsoWhenShorterThanAFrame) {
    for (double cast : {0.4, 0.001}) {
        Character* p = fighter("player", {200, 300});
        Character* e = fighter("enemy", {300, 300});  // out of touch until the cast starts
        CountingSkill* s = start(p);
        start(e);
        ASSERT_NE(s, nullptr);
        s->cast_time = cast;
        step();
        // 25 apart with radii of 15 each, so the bodies overlap and the attack can start.
        e->set_position({225, 300});
        p->current_enemy = &e->hit_range();
        p->attack();
        EXPECT_TRUE(p->standby);
        // The last frame shows after 18 steps. After 17 nothing may have landed, and ten more
        // reach 0.45 s, past the end of the cast, where a second hit would have shown. The very
        // short cast is over within two steps.
        step(cast > 0.1 ? 17 : 2);  // the last of the four frames shows at 0.3 s
        if (cast > 0.1) {
            EXPECT_EQ(s->shots, 0);
            step(10);
        }
        EXPECT_EQ(s->shots, 1) << "cast " << cast;
        ASSERT_FALSE(s->targets.empty());
        EXPECT_EQ(s->targets[0], &e->hit_range());
        EXPECT_FALSE(p->attack_timer().is_stopped());  // the next attack waits for the timer
        EXPECT_EQ(p->sprite().animation(), "idle");
        // Both leave the field before the next round, or the new fighters could pick them as
        // targets.
        p->queue_free();
        e->queue_free();
        step();
    }
}

TEST_F(CharacterTest, MeleeStartsWithinHalfItsRangeButLandsUpToTheWholeRange) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {245, 300});  // radii 15 + 15, then 15 of the 20
    CountingSkill* s = start(p);
    start(e);
    step();
    p->current_enemy = &e->hit_range();
    p->try_attack = true;
    p->attack();
    // The gap between the bodies is 45 - 30 = 15, more than half the range of 20, so no cast
    // starts. The refusal also clears try_attack, while target_in_distance measures against the
    // whole range and says yes.
    EXPECT_FALSE(p->standby);
    EXPECT_FALSE(p->try_attack);
    EXPECT_TRUE(p->target_in_distance());
    // The gap is now 5, within the half.
    e->set_position({235, 300});
    p->attack();
    EXPECT_TRUE(p->standby);
    // The gap of 19 is too wide to start a cast but still within the 20 that the landing hit is
    // measured by. Without the wider limit, a small step back would make casts miss.
    e->set_position({249, 300});  // steps back within the whole range before the hit
    step(30);
    EXPECT_EQ(s->shots, 1);
}

TEST_F(CharacterTest, CostsAndAbsentMinded) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {225, 300});
    CountingSkill* s = start(p);
    start(e);
    step();
    p->current_enemy = &e->hit_range();
    s->mana_cost = 30.0;
    p->status->set_mp(50.0);
    EXPECT_TRUE(p->fit_attack_requirement());
    p->do_attack();
    // 50 - 30 leaves 20, which no longer covers a second cast.
    EXPECT_DOUBLE_EQ(p->status->mp(), 20.0);
    EXPECT_FALSE(p->fit_attack_requirement());
    p->do_attack();  // cannot pay: nothing happens
    EXPECT_EQ(s->shots, 1);

    svc().difficulty.set_mode("Absent Minded", true);
    s->mana_cost = 1.0;
    // The maximum goes up first, so that the fighter can hold 1000 mana.
    p->status->max_mp = 1000.0;
    p->status->set_mp(1000.0);
    const int shots_before = s->shots;
    const int count_before = p->attack_count;
    // The tree is not stepped in this loop, so nothing but the 40 casts at 1 mana changes the
    // total. Failures are random, hence the wide limits for the number of shots.
    for (int i = 0; i < 40; ++i) p->do_attack();
    EXPECT_DOUBLE_EQ(p->status->mp(), 960.0);  // every cast paid
    const int cast = s->shots - shots_before;
    EXPECT_GT(cast, 5);
    EXPECT_LT(cast, 35);
    EXPECT_EQ(p->attack_count - count_before, cast);  // failed casts do not count
}

TEST_F(CharacterTest, AmmunitionShotsReloadAndRefillAtWaveStart) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {700, 300});  // out of reach: no cast spends a shot by itself
    p->use_bullet = true;
    CountingSkill* s = start(p);
    start(e);
    // A fighter with ammunition enters with an empty magazine and cannot attack until the first
    // reload is over.
    EXPECT_TRUE(p->reloading);
    EXPECT_FALSE(p->fit_attack_requirement());
    s->max_bullet = 3;
    s->bullet_reload = 0.5;
    p->get_ready();  // the bar takes the new maximum and refills; the flag is left as it was
    const int most = p->max_ammo();  // the skill's 3 × the registry's ammo factor
    ASSERT_GE(most, 1);
    EXPECT_EQ(p->bars().bullet_bar().max_count(), most);
    // A little longer than the reload of 0.5 s.
    tree.run_for(0.6);
    EXPECT_FALSE(p->reloading);
    EXPECT_EQ(p->bullet_count(), most);
    e->set_position({225, 300});
    p->current_enemy = &e->hit_range();
    for (int i = 0; i < most; ++i) p->do_attack();
    EXPECT_EQ(s->shots, most);
    EXPECT_EQ(p->bullet_count(), 0);
    // The shot that empties the magazine starts the reload by itself.
    EXPECT_TRUE(p->reloading);
    EXPECT_FALSE(p->fit_attack_requirement());
    e->set_position({700, 300});  // else the full magazine starts the next cast at once
    tree.run_for(0.6);
    EXPECT_FALSE(p->reloading);
    EXPECT_EQ(p->bullet_count(), most);
}

TEST_F(CharacterTest, SuperTraitOnlyDuringItsOwnCast) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {225, 300});
    CountingSkill* s = start(p);
    start(e);
    step();
    // The skill's super_name and the fighter's super_attack name the same trait. The counting
    // skill notes the level of its super_name at each cast, which is how the test sees inside a
    // cast.
    s->super_name = "shield_breaker";
    p->super_attack = "shield_breaker";
    svc().test.more_super = true;
    int supers = 0;
    // Whether a cast is a super one is left to chance, so the test tries up to 30 times and stops
    // at the first.
    for (int i = 0; i < 30 && supers == 0; ++i) {
        p->current_enemy = &e->hit_range();
        // Otherwise the interval since the last attack would still hold back this one.
        p->attack_timer().stop();
        p->attack();
        // 30 steps are 0.5 s, enough for the whole cast of 0.4 s.
        step(30);
        if (p->is_super_attack) ++supers;
    }
    ASSERT_GT(supers, 0);
    ASSERT_FALSE(s->super_levels.empty());
    EXPECT_EQ(s->super_levels.back(), 1);
    // The trait is lent for the cast and taken back afterwards. If it stayed, later plain casts
    // would break shields too.
    EXPECT_EQ(s->level("shield_breaker"), 0);
}

TEST_F(CharacterTest, NoStatusOrNoSkillsNeverAttacks) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {225, 300});
    // With no names the skill list stays empty, and both ways to attack must return without
    // reading the null skill.
    p->s_names.clear();
    p->init_and_start();
    start(e);
    step();
    p->current_enemy = &e->hit_range();
    p->attack();
    p->do_attack();
    EXPECT_FALSE(p->standby);
    EXPECT_EQ(p->skill, nullptr);

    // This one has neither a status nor a side; starting it and attacking must leave it idle.
    auto* bare = tree.root()->make_child<Character>();
    bare->set_frames(frames);  // a sprite without frames is an error of its own
    bare->init_and_start();
    bare->attack();
    step(5);
    EXPECT_FALSE(bare->standby);
}

// ---- Damage order --------------------------------------------------------------------------

class DamageOrderTest : public CharacterTest {
protected:
    // The two stand 400 apart, out of each other's reach, so the hits that a test makes are the
    // ones that change HP.
    DamageOrderTest() {
        attacker = fighter("player", {200, 300});
        victim = fighter("enemy", {600, 300});
        start(attacker);
        start(victim);
        bullet = tree.root()->make_child<FakeBullet>();
        bullet->from = attacker->status.get();
        // Outside a run the player's damage scale is 0; the attacking block reads the neutral
        // scale of the other side so that the numbers stay plain.
        attacker->status->parent_type = "enemy";
        step();
    }
    double hp() const { return victim->status->hp(); }
    // Sends one bullet hit: s scales the striker's damage, and percent takes that share of the
    // victim's current HP on top.
    void hit(double s = 1.0, double percent = 0.0) { victim->on_hit(bullet, kNormal, s, percent); }

    Character* attacker = nullptr;
    Character* victim = nullptr;
    FakeBullet* bullet = nullptr;
};

TEST_F(DamageOrderTest, GiftsMissesAndFatalRolls) {
    struct Case {
        const char* what;
        double gift, dodge, miss, death, resistance, boss_death;
        bool boss;
        bool killed, unchanged;
    };
    // Killed means HP 0 and unchanged means still 100. With neither set the hit must do ordinary
    // damage, so the gift has no special effect on a boss and a resisted fatal hit still hurts.
    const Case cases[] = {
        {"deadly gift", 1, 0, 0, 0, 0, 0, false, true, false},
        {"gift on a boss does nothing", 1, 0, 0, 0, 0, 0, true, false, false},
        {"dodge", 0, 1, 0, 0, 0, 0, false, false, true},
        {"attacker miss", 0, 0, 1, 0, 0, 0, false, false, true},
        {"fatal", 0, 0, 0, 1, 0, 0, false, true, false},
        {"fatal resisted", 0, 0, 0, 1, 1, 0, false, false, false},
        {"boss instant death", 0, 0, 0, 0, 0, 1, true, true, false},
    };
    for (const Case& c : cases) {
        // Every input is written anew for each case, so no chance carries over from the one
        // before.
        victim->status->set_type(c.boss ? C::TYPE::BOSS : C::TYPE::MONSTER);
        victim->status->set_hp(100.0);
        victim->dodge = c.dodge;
        attacker->status->miss_chance = c.miss;
        victim->status->instant_death_resistance = c.resistance;
        bullet->gift = c.gift;
        bullet->death = c.death;
        bullet->boss_death = c.boss_death;
        victim->on_hit(bullet, kNormal);
        if (c.killed) EXPECT_EQ(hp(), 0.0) << c.what;
        else if (c.unchanged) EXPECT_EQ(hp(), 100.0) << c.what;
        else EXPECT_LT(hp(), 100.0) << c.what;
        if (c.killed) {
            // Revived for the next case: the death has started and is undone here.
            victim->status->set_hp(100.0);
            // The kill marked the fighter as dying and hid its body. Restoring HP alone would
            // leave both in place, and the next case would strike a fighter already out of the
            // fight.
            victim->dying = false;
            victim->dead = false;
            victim->hit_range().set_hiding(false);
        }
    }
    // The gift went into the statistics for the striker's own block.
    EXPECT_DOUBLE_EQ(svc().analyzer.damage().at(attacker->character_key).raw >= 100.0, true);
}

TEST_F(DamageOrderTest, ArmourPipsAbsorbHits) {
    victim->set_armor(2);
    hit();
    EXPECT_EQ(victim->bars().armor_count(), 1);
    // The pip takes the whole hit, so HP stays full.
    EXPECT_EQ(hp(), 100.0);
    bullet->death = 1.0;  // a fatal hit spends a pip and kills
    hit();
    EXPECT_EQ(victim->bars().armor_count(), 0);
    EXPECT_EQ(hp(), 0.0);

    Character* other = fighter("enemy", {700, 300});
    start(other);
    other->set_armor(2);
    // The trait is read from the skill that the bullet reports, so it counts once the bullet
    // carries this skill. One such hit then takes both pips, and HP is still untouched.
    attacker->skill->add_boost("shield_breaker", 1, true);
    ASSERT_TRUE(attacker->skill->shield_breaker());
    bullet->death = 0.0;
    bullet->skill = attacker->skill;
    other->on_hit(bullet, kNormal);
    EXPECT_EQ(other->bars().armor_count(), 0);
    EXPECT_EQ(other->status->hp(), 100.0);
}

TEST_F(DamageOrderTest, PercentDamageAndBosses) {
    hit();
    // The ordinary damage is measured here instead of assumed, so the next check isolates the
    // percent part: 10% of 100 HP is 10.
    const double plain = 100.0 - hp();
    ASSERT_GT(plain, 0.0);
    victim->status->set_hp(100.0);
    hit(1.0, 0.1);  // 10% of the current 100 HP, as absolute damage
    EXPECT_NEAR(100.0 - hp(), plain + 10.0, 1e-9);

    victim->status->set_type(C::TYPE::BOSS);
    victim->status->set_hp(4.0);
    // With no damage of its own, the striker leaves the percent part as the sole cause of a
    // change.
    attacker->status->set_damage(0.0);
    hit(1.0, 1.0);
    EXPECT_DOUBLE_EQ(hp(), 4.0);  // under 5%: no percent damage
    victim->status->set_hp(5.0);
    hit(1.0, 0.5);
    // Exactly 5% of the full HP still qualifies: half of 5 HP is taken and 2.5 remain.
    EXPECT_DOUBLE_EQ(hp(), 2.5);
}

TEST_F(DamageOrderTest, MinionHitsCreditTheSummoner) {
    Character* summoner = fighter("player", {100, 300});
    start(summoner);
    // The link to the summoner sends the credit on: the last hitter and the statistics name the
    // summoner although the minion's status struck.
    attacker->status->creator = summoner->status.get();
    hit();
    EXPECT_EQ(victim->last_hitter(), summoner->status.get());
    EXPECT_GT(svc().analyzer.damage().at(summoner->character_key).raw, 0.0);
}

TEST_F(DamageOrderTest, ReflectionRunsOnceBetweenTwoReflectingFighters) {
    attacker->status->reflection = 1.0;
    victim->status->reflection = 1.0;
    victim->status->set_damage(5.0);
    hit();
    EXPECT_LT(hp(), 100.0);
    // The attacker took one counter-hit, and the counter-hit came back no further.
    EXPECT_LT(attacker->status->hp(), 100.0);
    const double taken = 100.0 - attacker->status->hp();
    EXPECT_GT(taken, 0.0);
    EXPECT_LT(100.0 - hp(), 2 * (100.0 - 90.0) + 1e-9);
}

TEST_F(DamageOrderTest, IgnoredHits) {
    bullet->from = nullptr;
    hit();
    EXPECT_EQ(hp(), 100.0);
    bullet->from = attacker->status.get();
    // A scale of 0 is no hit at all.
    hit(0.0);
    EXPECT_EQ(hp(), 100.0);
    // The status object still exists, so the bullet's pointer is not null. Waiting to be recycled
    // is enough for the hit to be dropped.
    attacker->status->wait_to_recycle();  // its owner is gone
    hit();
    EXPECT_EQ(hp(), 100.0);
}

// ---- Targeting -------------------------------------------------------------------------------

TEST_F(CharacterTest, ClosestTargetWinsAndTiesGoToTheEarlierEntry) {
    Character* p = fighter("player", {500, 300});
    start(p);
    Character* far = fighter("enemy", {800, 300});
    start(far);
    // A step after each start fixes the order in which the seek area notes the enemies. The two at
    // 600 and 400 are both 100 away, so that order alone decides between them.
    step();
    Character* first = fighter("enemy", {600, 300});
    start(first);
    step();
    Character* tie = fighter("enemy", {400, 300});
    start(tie);
    step();
    // A target picked up during the steps would otherwise still be held when the choice is made.
    p->clear_target();
    p->refresh_enemy(true);
    EXPECT_EQ(p->current_enemy.get(), &first->hit_range());
}

TEST_F(CharacterTest, FocusOnCastleKeepsTheCastleForItsCasts) {
    auto* wall = tree.root()->make_child<HitRange>("CastleBody");
    wall->castle = true;
    wall->set_type("player");
    Character* m = fighter("enemy", {600, 300});
    CountingSkill* s = start(m);
    Character* hero = fighter("player", {500, 300});
    start(hero);
    step();
    m->current_enemy = wall;
    m->target_locked = true;
    // Counts down with the casts. The first leaves the castle as the target; the second uses up
    // the focus, releases the lock and lets the fighter turn to the hero nearby.
    m->focus_on_castle = 2;
    m->keep_attack_even_target_is_gone = true;
    m->do_attack();
    EXPECT_EQ(m->current_enemy.get(), wall);
    m->do_attack();
    EXPECT_EQ(s->shots, 2);
    EXPECT_FALSE(m->target_locked);
    EXPECT_EQ(m->current_enemy.get(), &hero->hit_range());
}

TEST_F(CharacterTest, TauntAndRangedTargets) {
    Character* m = fighter("enemy", {600, 300});
    start(m);
    Character* a = fighter("player", {500, 300});
    Character* b = fighter("player", {550, 300});
    start(a);
    start(b);
    step();
    m->current_enemy = &a->hit_range();
    // With full resistance a taunt of strength 0 is refused, and one of strength 1 still gets
    // through.
    m->taunt_resistance = 1.0;
    m->change_target(&b->hit_range(), 0.0);
    EXPECT_EQ(m->current_enemy.get(), &a->hit_range());
    m->change_target(&b->hit_range(), 1.0);
    EXPECT_EQ(m->current_enemy.get(), &b->hit_range());

    Character* r = fighter("player", {300, 300});
    r->ranged = true;
    start(r);
    r->current_enemy = &m->hit_range();
    // Only 20 away and far closer than the current target, yet a ranged fighter does not turn to
    // it.
    Character* newcomer = fighter("enemy", {320, 300});
    start(newcomer);
    step();
    EXPECT_EQ(r->current_enemy.get(), &m->hit_range());
}

TEST_F(CharacterTest, FreedTargetIsDropped) {
    Character* p = fighter("player", {500, 300});
    Character* e = fighter("enemy", {800, 300});
    start(p);
    start(e);
    step();
    p->current_enemy = &e->hit_range();
    e->queue_free();
    // The deletion is carried out while the tree steps; afterwards the fighter's weak pointer
    // reads null and no cast is under way.
    step(2);
    EXPECT_EQ(p->current_enemy.get(), nullptr);
    EXPECT_FALSE(p->standby);
}

// ---- Movement -----------------------------------------------------------------------------------

// The bounds are the field's, on screen: a fighter in a holder of its own (the castle's monster
// spot) walks all the way to the wall and keeps its height.
TEST_F(CharacterTest, BoundsHoldOnTheFieldForAFighterInAnOffsetHolder) {
    auto* spot = tree.root()->make_child<engine::Node2D>("MonsterSpot");
    spot->set_position({850.0f, 288.0f});
    Character* m = fighter("enemy", {0, 0});
    // detach hands over ownership, and the holder takes it. The raw pointer stays valid because
    // the fighter itself is not rebuilt.
    spot->add_child(m->detach());
    // On the field this is 850 + 100 = 950. Limits applied to the local position would stop the
    // fighter 850 too far to the right of the wall.
    m->set_position({100.0f, 0.0f});
    start(m);
    m->moveable = true;
    m->direction = {-1.0f, 0.0f};
    const float per_second = static_cast<float>(m->current_speed());
    // Three seconds of walking to the left.
    step(180);
    EXPECT_NEAR(m->global_position().x, 950.0f - 3.0f * per_second, 2.0f);
    EXPECT_FLOAT_EQ(m->global_position().y, 288.0f);
    // A full minute, ample time to reach the wall.
    step(60 * 60);
    EXPECT_NEAR(m->global_position().x, m->clamp_x.x, 0.5f);  // stopped at the wall's edge, not before
}

TEST_F(CharacterTest, BoundsAndSpeed) {
    Character* m = fighter("enemy", {600, 300});
    m->bar_margin_scale = 2.0;
    start(m);
    EXPECT_FLOAT_EQ(m->clamp_y.x, 20.0f + m->height + 16.0f);
    EXPECT_FLOAT_EQ(m->clamp_y.y, 556.0f);
    EXPECT_FLOAT_EQ(m->clamp_x.x, 50.0f + m->radius_x - 1.0f);
    // The castle's right hit line of 1005 in the fixture gives a limit of 1000 here. The body's
    // half width is taken off, with one unit of slack at either end.
    EXPECT_FLOAT_EQ(m->clamp_x.y, 1000.0f - m->radius_x + 1.0f);
    m->speed = 90.0;
    m->set_move_speed_scale(0.5);
    m->boost_speed_scale = 2.0;
    // The two scales of 0.5 and 2.0 cancel out, which leaves the base speed times the side's
    // boost.
    EXPECT_DOUBLE_EQ(m->current_speed(), 90.0 * svc().all_boosts.move_speed_scale("enemy"));

    m->moveable = true;
    m->waiting = false;
    step();
    ASSERT_EQ(m->sprite().animation(), "move");
    // 90 / 15 gives 6 frames per second, inside the limits. The slowdown of 0.5 brings it to 3,
    // while boost_speed_scale speeds up the walk but not its animation.
    const double fps = std::clamp(90.0 / 15.0, 1.5, 12.0);
    EXPECT_NEAR(m->sprite().playing_speed(), fps * 0.5, 1e-4);
}

TEST_F(CharacterTest, PushMovesMonstersRightEvenWhileFrozen) {
    Character* m = fighter("enemy", {600, 300});
    start(m);
    m->moveable = true;
    // Without a walking speed of its own, any movement must come from the push.
    m->speed = 0.0;
    m->x_speed_diff = -60.0;
    m->set_freezed(true);
    const float x = m->position().x;
    step(6);
    // A negative difference pushes to the right: 60 per second over 6 steps of 1/60 s makes 6.
    EXPECT_NEAR(m->position().x, x + 6.0f, 1e-3);

    m->move_to_target = true;  // without a target: no walk and no push
    step(6);
    EXPECT_NEAR(m->position().x, x + 6.0f, 1e-3);
}

TEST_F(CharacterTest, WanderTurnsAtTheLowerBound) {
    Character* h = fighter("player", {500, 550});
    h->y_speed = 120.0;
    start(h);
    // Set again after the start, so the walk begins at 120 whatever the start has done to it.
    h->y_speed = 120.0;
    h->speed = 0.0;
    h->moveable = true;
    int steps = 0;
    // The bound is 6 below and a step covers 2, so the turn comes after about three steps; the
    // limit of 10 keeps a fighter that never turns from hanging the test.
    while (h->y_speed > 0.0 && steps < 10) {
        step();
        ++steps;
    }
    EXPECT_FLOAT_EQ(h->position().y, 556.0f);
    EXPECT_LT(h->y_speed, 0.0);
    // With the sign reversed, the fighter leaves the bound instead of sticking to it.
    step(2);
    EXPECT_LT(h->position().y, 556.0f);
}

// ---- Lifecycle ------------------------------------------------------------------------------------

TEST_F(CharacterTest, DieRunsOnce) {
    auto* c = tree.root()->make_child<CountingCharacter>();
    c->set_frames(frames);
    c->set_status(std::make_unique<Status>(1.0, 10.0));
    c->init_and_start();
    c->die();
    // Death can be reported twice, for example by two hits in one step. The second call must not
    // run the hook again, or the fighter would be cleaned up twice.
    c->die();
    EXPECT_EQ(c->freed, 1);
    EXPECT_TRUE(c->hit_range().hiding());
}

TEST_F(CharacterTest, FreezePausesAndARefusedAttackRunsOnResume) {
    Character* p = fighter("player", {200, 300});
    Character* e = fighter("enemy", {225, 300});
    CountingSkill* s = start(p);
    start(e);
    step();
    p->current_enemy = &e->hit_range();
    p->set_freezed(true);
    EXPECT_TRUE(p->attack_timer().paused());
    p->attack();
    // The refused attack is remembered, and lifting the freeze starts it without another call to
    // attack.
    EXPECT_TRUE(p->attack_blocked_by_freeze);
    step(30);
    EXPECT_EQ(s->shots, 0);
    p->set_freezed(false);
    EXPECT_FALSE(p->attack_blocked_by_freeze);
    step(30);
    EXPECT_EQ(s->shots, 1);
}

TEST_F(CharacterTest, PooledFighterIsNotTouchedByItsOldDeathFade) {
    svc().pool.register_pool("Fighter", [] { return std::make_unique<Character>(); }, 5);
    Character* c = fighter("enemy", {600, 300});
    // The pool finds its objects by this name, so the key has to match the registered one.
    c->character_key = "Fighter";
    c->can_recycle = true;
    start(c);
    c->die();
    step();  // the die animation has ended: the fade is running
    EXPECT_TRUE(c->dying);
    // Returned by hand while the fade still runs, which is the moment when an old tween could
    // reach into the fighter's next life.
    svc().pool.recycle("Fighter", c);
    EXPECT_EQ(c->recycled, 1);
    std::unique_ptr<Character> again = svc().pool.create_as<Character>("Fighter");
    // The pool hands out the same object, so leftovers of the first life would act on this very
    // fighter.
    ASSERT_EQ(again.get(), c);
    Character* reused = tree.root()->add(std::move(again));
    reused->set_status(std::make_unique<Status>(1.0, 10.0));
    reused->init_and_start();
    // Two seconds, time for the old fade to finish if it were still alive. It would then show as a
    // second recycling, a fighter out of the tree or a faded sprite.
    step(120);
    EXPECT_EQ(reused->recycled, 1);
    EXPECT_TRUE(reused->is_inside_tree());
    EXPECT_EQ(reused->modulate().a, 1.0f);
}

TEST_F(CharacterTest, SwitchElementAlwaysTakesTheOtherSet) {
    auto* b = new SwitchingBoss();
    b->set_frames(frames);
    // The tree takes ownership; the raw pointer remains for the checks.
    tree.root()->add(std::unique_ptr<Character>(b));
    b->set_status(std::make_unique<Status>(1.0, 10.0));
    b->init_and_start();
    const std::size_t fire = Elements::index(Elements::E::Fire);
    const std::size_t water = Elements::index(Elements::E::Water);
    b->switch_element("fire");
    // The worn element is fully resisted. The resistance moves along with the set, so the other
    // element must be back at 0 at the end.
    EXPECT_DOUBLE_EQ(b->status->element_resistance[fire], 1.0);
    for (int i = 0; i < 6; ++i) {
        const std::string before = b->sprite_key();
        // Without a name the boss takes a set other than the one worn. With two sets, six switches
        // end on fire again.
        b->switch_element();
        EXPECT_NE(b->sprite_key(), before);
    }
    EXPECT_EQ(b->sprite_key(), "fire");
    EXPECT_DOUBLE_EQ(b->status->element_resistance[fire], 1.0);
    EXPECT_DOUBLE_EQ(b->status->element_resistance[water], 0.0);
    // A set the boss does not wear changes nothing, the worn set's resistance included.
    b->switch_element("ice");
    EXPECT_EQ(b->sprite_key(), "fire");
    EXPECT_DOUBLE_EQ(b->status->element_resistance[fire], 1.0);
    ASSERT_EQ(log.warnings().size(), 1u);
    ASSERT_TRUE(b->sprite().sprite_frames());
    // The fixture's template loops its attacks. The frames in use must not, because a looping
    // attack animation would never report its end.
    EXPECT_FALSE(b->sprite().sprite_frames()->loops("attack"));  // casts still end
    // One stored entry for fire and one for water: repeated switches reuse them.
    EXPECT_EQ(svc().characters.all_frames().size(), 2u);
}

TEST_F(CharacterTest, TurningTweensAndSnapsATurnInProgress) {
    Character* p = fighter("player", {300, 300});
    start(p);
    // Taken before the turn, as the width to which the sprite must return.
    const float full = std::fabs(p->sprite_holder().scale().x);
    p->set_facing(-1, true);
    step(3);
    EXPECT_LT(std::fabs(p->sprite_holder().scale().x), full);  // shrinking
    // The second turn must not take the half-shrunk width as its full size, or the sprite would
    // stay narrow.
    p->set_facing(1, true);  // back before the first turn ended
    step(20);
    EXPECT_FLOAT_EQ(p->sprite_holder().scale().x, full);
    EXPECT_EQ(p->facing, 1);
}

TEST_F(CharacterTest, CastleHandsOutOneSeekAreaPerSide) {
    auto* castle = tree.root()->make_child<Castle>();
    SeekRange* mine = castle->seek_range("player");
    SeekRange* theirs = castle->seek_range("enemy");
    ASSERT_NE(mine, theirs);
    // The areas share the bit 128 and differ in the other: the player's area looks for bodies on
    // 2, the enemy's for those on 1. That is why just the first one tracks the monster below.
    EXPECT_EQ(mine->collision_mask(), 2u | 128u);
    EXPECT_EQ(theirs->collision_mask(), 1u | 128u);
    Character* e = fighter("enemy", {900, 500});
    start(e);
    step();
    EXPECT_TRUE(mine->tracks(&e->hit_range()));
    EXPECT_FALSE(theirs->tracks(&e->hit_range()));
}

// Notes each HP threshold it is told of.
class ThresholdCharacter : public Character {
public:
    std::vector<double> seen;

protected:
    // Records the ratios in the order of the calls, which the test compares as well.
    void hp_to(double ratio) override { seen.push_back(ratio); }
};

TEST_F(CharacterTest, HpThresholdsFireOnceFromTheLastAdded) {
    auto* c = tree.root()->make_child<ThresholdCharacter>();
    c->set_frames(frames);
    c->set_status(std::make_unique<Status>(1.0, 100.0));
    c->init_and_start();
    c->hp_notifications = {0.75, 0.5, 0.25};
    // 40 of 100 HP passes 0.75 and 0.5 in one blow. The list is checked from its end: 0.25 is not
    // reached yet, so 0.5 is told first and then 0.75.
    c->status->set_hp(40.0);
    EXPECT_EQ(c->seen, (std::vector<double>{0.5, 0.75}));
    // A threshold is removed once told, so healing to 45 and falling again to 20 adds just the
    // 0.25.
    c->status->set_hp(45.0);
    c->status->set_hp(20.0);
    EXPECT_EQ(c->seen, (std::vector<double>{0.5, 0.75, 0.25}));
    EXPECT_TRUE(c->hp_notifications.empty());
}

TEST_F(CharacterTest, StealthTakesTheBodyOutOfEnemyLists) {
    Character* p = fighter("player", {300, 300});
    start(p);
    step();
    EXPECT_TRUE(enemy_seek->tracks(&p->hit_range()));
    p->hidden(true);
    EXPECT_TRUE(p->hidding());
    // No step lies between hiding and this check, so the list must be right at once and no enemy
    // can pick a hidden fighter in the same frame.
    EXPECT_EQ(enemy_seek->first_alive(), nullptr);
    EXPECT_FLOAT_EQ(p->sprite_holder().modulate().a, 0.2f);
    // The body never left the area, so coming out of stealth must list it again without a new
    // entry.
    p->hidden(false);
    EXPECT_EQ(enemy_seek->first_alive(), &p->hit_range());
}

}  // namespace
}  // namespace game::character_test
