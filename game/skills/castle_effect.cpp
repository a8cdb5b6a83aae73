/*
 * Runs one buff on the castle, from its icon and scene to its effect on damage, healing and the
 * run's boosts. init stores the castle and calls setup_boost, which turns the buff's type into one
 * field and then applies the fields that differ from their neutral value. reuse takes those
 * changes back, using the same fields and the stored change ids, and recycle returns the object to
 * its blank state. The fields must therefore stay unchanged between setup_boost and reuse.
 */
#include "game/skills/castle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time/timer.hpp"
#include "game/battle/analyzer.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

// A damage of 9 gives log3(27) = 3, and 0.5 would give about 0.37, so it is raised to 1. Zero,
// negative and NaN damage also give 1 and never reach the logarithm.
double CastleEffect::repair_power(double caster_damage) {
    if (!(caster_damage > 0.0)) return 1.0;
    return std::max(std::log(3.0 * caster_damage) / std::log(3.0), 1.0);
}

void CastleEffect::init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double strength) {
    castle = &t;
    castle_status = t.status.get();
    Buff::init(s, key, c, t, strength);
    if (std::unique_ptr<engine::Node> scene = take_attach_scene()) {
        attach_scene = scene.get();
        // The holder takes ownership and attach_scene only watches. Without a holder the scene is
        // destroyed at the end of this block, so the reference is dropped.
        if (engine::Node* holder = t.effect_holder()) holder->add_child(std::move(scene));
        else attach_scene.reset();
    }
    count = strength;
    setup_boost();
    if (const engine::TextureId icon = icon_texture()) {
        // Read after setup_boost, which can set count to 1. The copy lets free_others remove the
        // same amount that was added, even if count changes later.
        icon_count_ = count;
        t.add_icon(icon, stackable, icon_count_);
        icon_shown_ = true;
    }
    start_timer();  // may end the buff: nothing of it is touched afterwards
}

void CastleEffect::change(AllBoosts::Key key, AllBoosts::Change how, double value) {
    if (!has_services()) return;
    // Only a change that returned an id is remembered, since reuse takes changes back by id.
    if (const AllBoosts::ChangeId id = svc().all_boosts.change_boost(key, how, value)) changes_.push_back(id);
}

void CastleEffect::setup_boost() {
    Buff::setup_boost();
    if (!configs) return;
    const double s = scale;
    const double e = configs->effect.value_or(0.0);
    const Status* caster = status.get();
    const double power = repair_power(caster ? caster->damage() : 0.0);
    // The type picks one field, built from the row's effect e and the strength s. With e = 0.2 and
    // s = 2, "harden" gives a factor of 0.6 and "boost_exp" one of 1.4. The floor on "harden" also
    // keeps the factor above zero, which reuse needs to divide by it.
    const std::string_view key = type;
    if (key == "repair") repair = power * s * e;
    else if (key == "invincible") invincible = true;
    else if (key == "interval_repair") {
        interval_repair = power * s * e;
        count = 1.0;
    } else if (key == "boost_exp") exp_boost = 1.0 + e * s;
    else if (key == "boost_gold") gold_boost = 1.0 + e * s;
    else if (key == "boost_paper") paper_boost = 1.0 + e * s;
    else if (key == "scroll_boost") scroll_boost = e * s;
    else if (key == "harden") damage_taken = std::max(1.0 - e * s, MIN_DAMAGE_TAKEN);
    else if (key == "castle_reflect") castle_reflect = e * s;
    else if (key == "golden_hand") {
        swipe_boost = 1.0 + e * s;
        count = 1.0;
    } else if (key == "critical_hand") swipe_critical = e * s;

    if (Status* block = castle_status.get()) {
        if (invincible) block->invincible = true;
        block->damage_taken *= damage_taken;
        // Tells reuse that the factor really went into the castle's status, so it is divided out
        // only then.
        damage_taken_applied_ = true;
    }
    if (repair > 0.0) heal_castle(repair);
    using K = Boosts::Key;
    using H = AllBoosts::Change;
    // Changes that leave a value as it is are not made, so nothing needs taking back for them.
    if (castle_reflect != 0.0) change(K::CASTLE_REFLECT, H::Add, castle_reflect);
    if (scroll_boost != 0.0) change(K::MONSTER_SCROLL_BOOST, H::Add, scroll_boost);
    if (exp_boost != 1.0) change(K::MONSTER_EXP_SCALE, H::Multiply, exp_boost);
    if (gold_boost != 1.0) change(K::MONSTER_GOLD_BOOST, H::Multiply, gold_boost);
    if (paper_boost != 1.0) change(K::MONSTER_PAPER_BOOST, H::Multiply, paper_boost);
    if (swipe_boost != 1.0) {
        change(K::SWIPE_DAMAGE_BOOST, H::Multiply, swipe_boost);
        // Comes after the change, so that damage worked out from here on sees the new boost.
        if (has_services()) svc().global.touch_damage_changed();
    }
    if (swipe_critical != 0.0) {
        change(K::SWIPE_CRITICAL_CHANCE, H::Set, swipe_critical);
        if (has_services()) svc().global.touch_damage_changed();
    }
}

// Rolls the caster's critical chance for each repair; without a caster nothing is healed. The heal
// is credited to the caster's creator if it has one, so a summoned caster's repairs count for its
// summoner.
void CastleEffect::heal_castle(double v) {
    Status* caster = status.get();
    if (!caster) return;
    const bool critical = caster->critical();
    if (critical) v *= caster->critical_scale();
    v *= repair_scale;
    if (Status* block = castle_status.get()) block->heal(v, true, critical);
    if (has_services()) {
        const Status* credited = caster->creator.get() ? caster->creator.get() : caster;
        svc().analyzer.record_heal(credited->character_key, v);
    }
}

void CastleEffect::on_interval_timer_timeout() {
    Hitable* c = castle.get();
    if (!c || c->not_alive()) {
        // The timer is stopped before the buff recycles itself, and the return keeps the code
        // below from running on a recycled buff.
        free_timer().stop();
        recycle_self();
        return;
    }
    if (interval_repair > 0.0) heal_castle(interval_repair);
}

void CastleEffect::reuse() {
    // Noted first, because clear_changes resets both fields at the end.
    const bool swipe = swipe_boost != 1.0 || swipe_critical != 0.0;
    if (has_services()) {
        for (AllBoosts::ChangeId id : changes_) svc().all_boosts.take_back(id);
        if (swipe) svc().global.touch_damage_changed();
    }
    changes_.clear();
    if (Status* block = castle_status.get()) {
        // Another effect may still hold the castle invincible, so the flag is cleared only when
        // none does.
        if (invincible && !others_hold(Hold::Invincible)) block->invincible = false;
        // Dividing removes just this buff's factor: a castle at 0.48 from 0.8 and 0.6 goes back to
        // 0.8.
        if (damage_taken_applied_) block->damage_taken /= damage_taken;
    }
    clear_changes();
}

// Neutral means 0 for amounts that are added and 1 for factors, which setup_boost compares
// against.
void CastleEffect::clear_changes() {
    repair = interval_repair = castle_reflect = scroll_boost = swipe_critical = 0.0;
    invincible = false;
    exp_boost = gold_boost = paper_boost = swipe_boost = damage_taken = 1.0;
    damage_taken_applied_ = false;
}

void CastleEffect::free_others() {
    return_attach_scene();
    // The flag makes a second call harmless to the icon's count.
    if (Hitable* c = castle.get(); c && icon_shown_) c->remove_icon(icon_texture(), stackable, icon_count_);
    icon_shown_ = false;
    Buff::free_others();
}

void CastleEffect::recycle() {
    Buff::recycle();
    castle.reset();
    castle_status.reset();
    clear_changes();
    // Forgets the ids without taking the changes back; that is reuse's work and has to be done
    // before this point.
    changes_.clear();
    repair_scale = 1.0;
    count = 0.0;
    icon_count_ = 0.0;
    icon_shown_ = false;
}

}  // namespace game
