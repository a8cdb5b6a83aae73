/*
 * Starts effects on a castle, a hero and a monster and checks their duration, their numbers, how
 * they stack or replace each other, and that ending them puts the target back as it was. The apply
 * helper follows one path: it looks up the effect's row, lets BuffReplacer deal with a running
 * one, and otherwise takes a buff from the pool and starts it with init. Time moves in whole
 * frames through seconds, and recycle_self ends an effect early. The later tests look at the
 * scenes effects attach, such as flashes, shields and glows, and at their return to the pools.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/timer.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/buff_icon.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/boost_effect.hpp"
#include "game/skills/buff_replacer.hpp"
#include "game/skills/castle_effect.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/shield_sprite.hpp"
#include "game/skills/teleport.hpp"
#include "game/skills/circle_marker.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game {
namespace {

// A field with a castle that keeps a stat block, a hero that casts and a monster that is hit.
class BuffTest : public character_test::CharacterTest {
protected:
    BuffTest() {
        castle = dynamic_cast<Castle*>(svc().global.castle.get());
        castle_block = castle->make_child<Status>(1.0, 1000.0);
        // Half of the 1000 hit points are gone, so a repair has something to restore.
        castle_block->set_hp(500.0);
        castle->status = castle_block;
        hero = fighter("player", {300, 300}, 27.0);
        start(hero);
        monster = fighter("enemy", {700, 300}, 5.0, 1000.0);
        start(monster);
        caster = hero->status.get();
    }

    // Starts the effect of key on target as its caller would, replacing a running one.
    Buff* apply(std::string_view key, Hitable& target, double strength = 1.0, Status* by = nullptr) {
        const Effects::Row* row = Effects::find(key);
        EXPECT_NE(row, nullptr) << key;
        if (!row) return nullptr;
        Status* s = by ? by : caster;
        // The replacer goes first. When it returns true it has dealt with the running effect
        // itself, and taking another buff as well would leave two on the target.
        if (BuffReplacer::replace(s, key, *row, target, strength)) return running(target, key);
        Buff* buff = nullptr;
        switch (row->type) {
            case Effects::TYPE::ALLY: buff = Buff::take<BoostEffect>(Pool::BOOST_EFFECT, target); break;
            case Effects::TYPE::CASTLE: buff = Buff::take<CastleEffect>(Pool::CASTLE_EFFECT, target); break;
            default: buff = Buff::take<AttachEffect>(Pool::ATTACH_EFFECT, target); break;
        }
        // A target that keeps no effects gets no buff, which the test with the bare Hitable relies
        // on.
        if (!buff) return nullptr;
        // init can end the buff at once, for example when the duration comes out as zero. The weak
        // pointer is taken before that, so apply then returns null and not a buff already given
        // back.
        engine::Weak<Buff> weak(buff);
        buff->init(s, key, *row, target, strength);
        return weak.get();
    }
    // A buff marked as freed may still hang under the holder, so it is skipped and only effects
    // still at work are counted.
    static std::vector<Buff*> all_running(Hitable& t, std::string_view key) {
        std::vector<Buff*> out;
        for (const auto& c : t.effect_holder()->children())
            if (auto* b = dynamic_cast<Buff*>(c.get()); b && !b->freed && b->type == key) out.push_back(b);
        return out;
    }
    static Buff* running(Hitable& t, std::string_view key) {
        auto list = all_running(t, key);
        return list.empty() ? nullptr : list.front();
    }
    // Buff icons anywhere under the node.
    static int icons(const engine::Node& n) {
        // The bool from the cast counts as 0 or 1 for the child itself, and the recursion adds the
        // icons below it.
        int count = 0;
        for (const auto& c : n.children()) count += (dynamic_cast<const BuffIcon*>(c.get()) != nullptr) + icons(*c);
        return count;
    }
    // Rounding keeps a product just under a whole number, as binary fractions can give, from
    // losing a frame.
    void seconds(double s) { step(static_cast<int>(std::lround(s * 60.0))); }

    Castle* castle = nullptr;
    Status* castle_block = nullptr;
    Character* hero = nullptr;
    Character* monster = nullptr;
    Status* caster = nullptr;
};

TEST_F(BuffTest, DurationsFollowStrengthAndControlResistance) {
    monster->control_resistance = 0.5;
    struct Case {
        const char* key;
        double strength;
        double seconds;
    };
    // Freeze lasts 1 s at strength 1, so strength 1.5 against a resistance of 0.5 gives 1 × 1.5 ×
    // 0.5 = 0.75 s. A knock back keeps its 0.2 s despite the resistance.
    for (const Case& c : {Case{"freeze", 1.5, 0.75}, Case{"slow", 1.0, 2.0}, Case{"wet", 1.0, 4.0},
                          Case{"knock_back", 1.0, 0.2}, Case{"armor", 1.0, 0.1}}) {
        Buff* b = apply(c.key, *monster, c.strength);
        ASSERT_NE(b, nullptr) << c.key;
        EXPECT_NEAR(b->free_timer().time_left(), c.seconds, 1e-9) << c.key;
        // Ended before the next row, so that no effect is still running when another one is
        // measured.
        b->recycle_self();
    }
}

TEST_F(BuffTest, SameCasterAndStrengthRestartsOtherwiseReplaces) {
    Buff* first = apply("freeze", *monster, 1.0);
    ASSERT_NE(first, nullptr);
    engine::Weak<Buff> weak(first);
    seconds(0.5);
    EXPECT_NEAR(first->free_timer().time_left(), 0.5, 0.02);
    // Comparing pointers shows that the running buff itself starts over at a full second and no
    // second one is taken.
    EXPECT_EQ(apply("freeze", *monster, 1.0), first);
    EXPECT_NEAR(first->free_timer().time_left(), 1.0, 1e-9);
    EXPECT_TRUE(monster->freezed());

    // Another strength: the same buff, its changes made anew with the new duration.
    EXPECT_EQ(apply("freeze", *monster, 2.0), first);
    EXPECT_DOUBLE_EQ(first->scale, 2.0);
    EXPECT_NEAR(first->free_timer().time_left(), 2.0, 1e-9);
    // Another caster: replaced as well, and the monster stays frozen throughout.
    EXPECT_EQ(apply("freeze", *monster, 2.0, monster->status.get()), first);
    EXPECT_EQ(first->status.get(), monster->status.get());
    // The changed strength and the changed caster both went through the same object, so one freeze
    // is left, and it alone decides when the monster thaws.
    EXPECT_EQ(all_running(*monster, "freeze").size(), 1u);
    EXPECT_TRUE(monster->freezed());
    seconds(2.1);
    EXPECT_FALSE(weak.get());
    EXPECT_FALSE(monster->freezed());
}

TEST_F(BuffTest, TwoBurnsStackAndBothTick) {
    Character* other = fighter("enemy", {700, 400}, 5.0, 1000.0);
    start(other);
    const double before = monster->status->hp();
    // The other monster has the same hit points and gets a single burn, which makes it the measure
    // for one tick. skill_damage is set after apply but before the first tick, so that tick
    // already uses it.
    for (Character* m : {monster, other}) {
        auto* b = dynamic_cast<AttachEffect*>(apply("burn", *m, 1.0));
        ASSERT_NE(b, nullptr);
        b->skill_damage = 100.0;
    }
    auto* second = dynamic_cast<AttachEffect*>(apply("burn", *monster, 1.0));
    ASSERT_NE(second, nullptr);
    second->skill_damage = 100.0;
    EXPECT_EQ(all_running(*monster, "burn").size(), 2u);
    // Long enough for one tick of each burn.
    seconds(1.05);
    const double one = before - other->status->hp();
    EXPECT_GT(one, 0.0);
    EXPECT_NEAR(before - monster->status->hp(), 2.0 * one, 1e-6);
}

TEST_F(BuffTest, NothingToLastEndsAtOnceWithNoIconLeft) {
    monster->control_resistance = 1.0;
    // Full resistance leaves a duration of zero, so init ends the effect and apply returns null.
    // The checks that follow make sure that neither a state nor an icon is left behind.
    EXPECT_EQ(apply("stun", *monster, 1.0), nullptr);
    EXPECT_FALSE(monster->stunned());
    EXPECT_EQ(apply("slow", *monster, 0.0), nullptr);
    EXPECT_DOUBLE_EQ(monster->move_speed_scale(), 1.0);
    EXPECT_EQ(icons(*monster), 0);
    EXPECT_EQ(apply("harden", *castle, 0.0), nullptr);
    EXPECT_DOUBLE_EQ(castle_block->damage_taken, 1.0);
    EXPECT_EQ(castle->attach_holder().child_count(), 0u);
}

// Every effect, started on the target its row is for and ended, leaves the target's fields and
// the boost registry as they were.
TEST_F(BuffTest, EveryTakeBackRestoresTheTarget) {
    // Holds what effects may change on a fighter, the castle block and the boost registry. The
    // defaulted comparison covers all members, so a new member is compared as soon as snap fills
    // it; the order in snap must match the order here.
    struct Snapshot {
        double double_chance, x_speed_diff, damage_taken, move, attack, super, damage_scale, mana_cost;
        bool freezed, paralyzed, stun, hiding, invincible;
        int curse;
        double miss;
        Elements::Dict resistance;
        double castle_taken;
        bool castle_invincible;
        AllBoosts::Values boosts;
        bool operator==(const Snapshot&) const = default;
    };
    auto snap = [&](Character& c) {
        const Status& s = *c.status;
        return Snapshot{c.double_chance, c.x_speed_diff, c.damage_taken, c.move_speed_scale(), c.attack_speed(),
                        c.super_attack_chance, c.damage_scale(), c.mana_cost_scale, c.freezed(), c.paralyzed(),
                        c.stunned(), c.hidding(), s.invincible, s.curse, s.miss_chance, s.element_resistance,
                        castle_block->damage_taken, castle_block->invincible, svc().all_boosts.boosts()};
    };
    int touch = 0;
    svc().global.touch_damage_changed_signal.connect([&] { ++touch; });
    ASSERT_EQ(Effects::all().size(), 41u);
    for (const Effects::Row& row : Effects::all()) {
        Character& fighter_target = row.type == Effects::TYPE::ALLY ? *hero : *monster;
        // A castle row acts on the castle, while the snapshot is still taken through the monster;
        // it covers the castle block as well, so a change left there shows up.
        Hitable& t = row.type == Effects::TYPE::CASTLE ? static_cast<Hitable&>(*castle) : fighter_target;
        const Snapshot before = snap(fighter_target);
        Buff* b = apply(row.key, t, 1.5);
        // An effect may end within init and come back as null, and even then it must have left
        // nothing changed.
        if (b) {
            if (row.key == "critical_hand") {
                EXPECT_DOUBLE_EQ(svc().all_boosts.swipe_critical_chance(), 1.5);
            }
            b->recycle_self();
        }
        EXPECT_TRUE(snap(fighter_target) == before) << row.key;
        EXPECT_EQ(running(t, row.key), nullptr) << row.key;
        // The count of 4 depends on golden_hand's row coming before this one in Effects::all(),
        // and on no other row up to here raising the signal.
        if (row.key == "critical_hand") {
            EXPECT_DOUBLE_EQ(svc().all_boosts.swipe_critical_chance(), 0.0);
            EXPECT_EQ(touch, 2 + 2);  // golden_hand's two, then its own start and end
        }
    }
}

TEST_F(BuffTest, EnemyEffectNumbers) {
    // Knock back: 10 px over 0.2 s, away from the castle.
    Buff* kb = apply("knock_back", *monster, 1.0);
    ASSERT_NE(kb, nullptr);
    // The field is a speed, so 10 px in 0.2 s means -50 px/s.
    EXPECT_DOUBLE_EQ(monster->x_speed_diff * 0.2, -10.0);
    kb->recycle_self();

    monster->speed_nerf_resistance = 0.5;
    Buff* slow = apply("slow", *monster, 1.0);
    ASSERT_NE(slow, nullptr);
    // The loss of 0.25 fits a slow of 0.5 halved by the resistance of 0.5.
    EXPECT_DOUBLE_EQ(monster->move_speed_scale(), 1.0 - 0.25);
    EXPECT_DOUBLE_EQ(monster->attack_speed(), 0.5);
    slow->recycle_self();

    // Bleeding: 1 - (1 - 0.008)^s of the current hit points each tick.
    monster->status->set_hp(800.0);
    ASSERT_NE(apply("bleeding", *monster, 3.0), nullptr);
    auto* bleed = dynamic_cast<AttachEffect*>(running(*monster, "bleeding"));
    // At strength 3 this is 1 - 0.992³, about 2.4 % and a little less than three times 0.8 %, so
    // the share can never reach the whole.
    EXPECT_DOUBLE_EQ(bleed->percent_damage, 1.0 - std::pow(0.992, 3.0));
    EXPECT_DOUBLE_EQ(monster->damage_taken, 1.1);
}

TEST_F(BuffTest, BleedingSparesABossBelowFivePercent) {
    Character* boss = fighter("enemy", {600, 200}, 5.0, 1000.0);
    // The type is set before start, so the boss is already one when it begins.
    boss->status->set_type(C::TYPE::BOSS);
    start(boss);
    boss->status->set_hp(40.0);  // 4 %
    ASSERT_NE(apply("bleeding", *boss, 1.0), nullptr);
    seconds(2.05);
    EXPECT_DOUBLE_EQ(boss->status->hp(), 40.0);
}

TEST_F(BuffTest, CastleNumbers) {
    // The power is the base-3 logarithm of three times the strength: 27 gives log3(81) = 4. A
    // strength of 0.2 would give a negative value and 0 would give minus infinity, so both are
    // raised to 1.
    EXPECT_DOUBLE_EQ(CastleEffect::repair_power(27.0), std::log(81.0) / std::log(3.0));
    EXPECT_DOUBLE_EQ(CastleEffect::repair_power(0.2), 1.0);
    EXPECT_DOUBLE_EQ(CastleEffect::repair_power(0.0), 1.0);
    Buff* h = apply("harden", *castle, 0.25);
    EXPECT_DOUBLE_EQ(castle_block->damage_taken, 0.75);
    h->recycle_self();
    apply("harden", *castle, 3.0);
    // 1 - 3 would be negative and turn damage into healing, so the factor stops at 0.01.
    EXPECT_DOUBLE_EQ(castle_block->damage_taken, 0.01);
    running(*castle, "harden")->recycle_self();
    // The way back has to undo the change really made, here 0.99, and not the strength of 3, or
    // the factor would end above 1.
    EXPECT_DOUBLE_EQ(castle_block->damage_taken, 1.0);
}

TEST_F(BuffTest, ControlStateLastsWhileAnyEffectHoldsIt) {
    Buff* net = apply("net", *monster, 0.1);  // 0.3 s
    Buff* stun = apply("stun", *monster, 1.0);  // 1 s
    ASSERT_NE(net, nullptr);
    ASSERT_NE(stun, nullptr);
    seconds(0.5);
    EXPECT_EQ(running(*monster, "net"), nullptr);
    // The net has run out while the stun goes on. A plain flag cleared by the first effect to end
    // would free the monster too early here.
    EXPECT_TRUE(monster->stunned());
    seconds(0.6);
    EXPECT_FALSE(monster->stunned());
}

TEST_F(BuffTest, FullTimeSlowStaysReversible) {
    // The boost is large enough to push the slow to its limit. The factor stops at
    // MIN_SPEED_FACTOR because a speed multiplied by zero could not be brought back when the
    // effect ends.
    svc().all_boosts.add_boost(Boosts::KAI_SLOW, 1.5);
    const double before = monster->attack_speed();
    Buff* b = apply("time_control", *monster, 1.0);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(monster->attack_speed(), before * AttachEffect::MIN_SPEED_FACTOR);
    b->recycle_self();
    EXPECT_DOUBLE_EQ(monster->attack_speed(), before);
}

TEST_F(BuffTest, BadTargets) {
    // A target that keeps no effects gets none, with a warning.
    auto* bare = tree.root()->make_child<Hitable>("Bare");
    EXPECT_EQ(apply("burn", *bare), nullptr);
    EXPECT_EQ(log.warnings().size(), 1u);
    // A tick that finds its target dead ends the effect.
    Buff* burn = apply("burn", *monster);
    engine::Weak<Buff> weak(burn);
    // Only the flag changes and nothing tells the effect, so it lasts until its next tick, about 1
    // s in, looks at the target.
    monster->dying = true;
    seconds(1.05);
    EXPECT_FALSE(weak.get());
}

// ---- Attached scenes ----------------------------------------------------------------------

template <class T>
T* find_under(engine::Node& n) {
    // Searches depth first, testing a child before its own children, and returns null when there
    // is none. The node passed in is not tested itself.
    for (const auto& c : n.children()) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
        if (T* t = find_under<T>(*c)) return t;
    }
    return nullptr;
}

TEST_F(BuffTest, TeleportFlashesUnlessLessEffect) {
    auto* misc = tree.root()->make_child<engine::Node2D>("Misc");
    // The flash goes under this holder and not under the monster, so it can stay where the jump
    // began.
    svc().global.misc_holder = misc;
    svc().global.less_effect = true;
    engine::Vec2 at = monster->position();
    ASSERT_NE(apply("teleport_enemy", *monster, 1.0), nullptr);
    EXPECT_FLOAT_EQ(monster->position().x, at.x + 50.0f);
    EXPECT_EQ(find_under<Teleport>(*tree.root()), nullptr);

    svc().global.less_effect = false;
    // The first effect is ended here because a second one with the same caster and strength would
    // only restart it. The position is then read again, since the monster has jumped 50 px since.
    running(*monster, "teleport_enemy")->recycle_self();
    at = monster->position();
    ASSERT_NE(apply("teleport_enemy", *monster, 1.0), nullptr);
    auto* flash = find_under<Teleport>(*misc);
    ASSERT_NE(flash, nullptr);  // left where the jump happened
    EXPECT_FLOAT_EQ(flash->from_marker().global_position().x, at.x);
    EXPECT_FLOAT_EQ(flash->to_marker().global_position().x, at.x + 50.0f);
    EXPECT_FLOAT_EQ(flash->start_color.b, 0.3f);  // the enemy's yellow
    seconds(0.25);
    // After 0.25 s the starting marker has faded out and is stretched to twice its height.
    EXPECT_FLOAT_EQ(flash->from_marker().color().a, 0.0f);
    EXPECT_FLOAT_EQ(flash->from_marker().scale().y, 2.0f);
    seconds(0.6);
    EXPECT_EQ(find_under<Teleport>(*tree.root()), nullptr);  // back in its pool with the effect
}

TEST_F(BuffTest, ReusedShieldPlaysItsOpeningAgain) {
    ASSERT_NE(apply("invincible", *castle, 10.0), nullptr);
    EXPECT_TRUE(castle_block->invincible);
    auto* sprite = find_under<ShieldSprite>(castle->attach_holder());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->animation(), ShieldSprite::SHOW);
    seconds(0.5);
    EXPECT_EQ(sprite->animation(), ShieldSprite::SHOWING);
    seconds(4.0);
    EXPECT_FALSE(castle_block->invincible);
    ASSERT_NE(apply("invincible", *castle, 10.0), nullptr);
    // The same pointer shows that the sprite was reused. It had moved on to SHOWING in its first
    // life, so it has to be set back to SHOW on reuse.
    EXPECT_EQ(find_under<ShieldSprite>(castle->attach_holder()), sprite);  // the pooled one
    EXPECT_EQ(sprite->animation(), ShieldSprite::SHOW);
    EXPECT_EQ(svc().pool.max_amount("invincible"), 5);
}

TEST_F(BuffTest, TwoRepairsTakeTheirGlowFromTwoPools) {
    apply("repair", *castle, 1.0);
    apply("interval_repair", *castle, 1.0);
    EXPECT_TRUE(svc().pool.is_registered("repair"));
    EXPECT_TRUE(svc().pool.is_registered("interval_repair"));
    int glows = 0;
    // The comparison adds 1 for each child with that name. Both glows share the name though they
    // come from different pools.
    for (const auto& c : castle->attach_holder().children()) glows += c->name() == "Regeneration";
    EXPECT_EQ(glows, 2);
    seconds(1.1);  // the repair ends: its glow goes back to its own pool
    EXPECT_EQ(svc().pool.idle_count("repair"), 1);
    // The interval repair still runs, so its glow is out. With one shared pool, a glow could be
    // handed back under the wrong key.
    EXPECT_EQ(svc().pool.idle_count("interval_repair"), 0);
    EXPECT_GT(castle_block->hp(), 500.0);
}

}  // namespace
}  // namespace game
