/*
 * Applies one status effect to a target and takes it back again. init() dresses the target with
 * tint, scene and icon, setup_boost() turns the row's key into changes held in the fields and
 * applies them, and the interval timer deals tick damage. reuse() reverses the stored changes,
 * free_others() removes the visible parts, and recycle() makes the object neutral for the pool.
 * The target is held weakly and may vanish at any point between these calls.
 */
#include "game/skills/attach_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time/timer.hpp"
#include "game/battle/analyzer.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"
#include "game/skills/teleport.hpp"

namespace game {
namespace {

// Builds the same table for adding and for removing, so both sides match as long as the row does.
// Shares of the same element add up.
Elements::Dict resistance_of(const Effects::Row& row) {
    Elements::Dict d = Elements::default_values();
    for (const Effects::ElementShare& share : row.element_resistance) d[static_cast<std::size_t>(share.element)] += share.value;
    return d;
}

bool is_enemy_side(const Hitable& t) {
    const auto* fighter = dynamic_cast<const Character*>(&t);
    return fighter && fighter->type == "enemy";
}

}  // namespace

// The target has to be in place before setup_boost() and the ticks, which read it from the field.
// The flags set along the way record what was really shown, so that free_others() removes no tint
// or icon that was never added.
void AttachEffect::init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double strength) {
    enemy = &t;
    Buff::init(s, key, c, t, strength);
    auto* fighter = dynamic_cast<Character*>(&t);
    if (c.tint && fighter) {
        fighter->add_tint(*c.tint);
        tinted_ = true;
    }
    if (std::unique_ptr<engine::Node> scene = take_attach_scene()) {
        attach_scene = scene.get();
        if (engine::Node* holder = t.effect_holder()) holder->add_child(std::move(scene));
        else attach_scene.reset();
    }
    if (!c.elements.empty()) {
        // The row's elements replace the Normal default; a row without any keeps it.
        elements.clear();
        for (int e : c.elements) elements.push_back(static_cast<Elements::E>(e));
    }
    if (const engine::TextureId icon = icon_texture()) {
        t.add_icon(icon, stackable, scale);
        icon_shown_ = true;
    }
    ignore_armor = c.ignore_armor;
    setup_boost();
    start_timer();  // may end the buff: nothing of it is touched afterwards
}

// Works in two steps: the key first fills the change fields, then the fields are applied to the
// target. reuse() reads the same fields, so a new change needs its apply step here, its reverse
// there and its neutral value in clear_changes().
void AttachEffect::setup_boost() {
    Buff::setup_boost();
    if (should_not_start()) return;
    Hitable* t = enemy.get();
    if (!t || !configs) return;
    auto* fighter = dynamic_cast<Character*>(t);
    Status* block = t->status.get();
    if (!configs->element_resistance.empty() && block) {
        block->add_resistance(resistance_of(*configs));
        resistance_added_ = true;
    }
    const double s = scale;
    const double e = configs->effect.value_or(0.0);
    const double reduce = configs->speed_reduce.value_or(0.0);
    const AllBoosts* boosts = has_services() ? &svc().all_boosts : nullptr;
    const std::string_view key = type;
    if (key == "slow") {
        // With a reduce of 0.3 the move scale drops by 0.3 and the attack speed is multiplied by
        // 0.7.
        move_speed_scale = -reduce;
        attack_speed = 1.0 - reduce;
    } else if (key == "time_control") {
        // A standing fighter gets half the push: speed 100, reduce 0.3 and scale 1 give 30 while
        // moving and 15 otherwise. The sign is flipped further down for enemies.
        if (fighter) speed_diff = fighter->current_speed() * reduce * s * (fighter->moving() ? 1.0 : 0.5);
        // A slow of the whole bonus or more would stop the fighter for good and leave nothing
        // to divide by when the effect ends.
        attack_speed = std::max(1.0 - (boosts ? boosts->kai_slow() : 0.0), MIN_SPEED_FACTOR);
    } else if (key == "burn") {
        damage_scale = e * s;
    } else if (key == "bleeding") {
        // Strength compounds instead of adding up: an effect of 0.1 at scale 2 gives 1 - 0.9 * 0.9
        // = 0.19, so for effects between 0 and 1 the share stays below the whole.
        percent_damage = 1.0 - std::pow(1.0 - e, s);
        damage_taken = 1.1;
    } else if (key == "curse") {
        curse = 1;
        if (block) block->curse += 1;
    } else if (key == "freeze" || key == "net" || key == "paralyze" || key == "stun") {
        const Status* caster = status.get();
        const std::string side = caster ? caster->parent_type : std::string("player");
        // Control resistance shortens the duration and does not touch the state itself: 0.4 leaves
        // 0.6 of it, and 1 or more leaves 0. The boost depends on the caster's side, taken as
        // "player" when the caster is gone.
        duration_scale = std::max(0.0, 1.0 - t->control_resistance) * (boosts ? boosts->control_duration_scale(side) : 1.0);
        if (key == "freeze") freezed = true;
        else if (key == "paralyze") paralyzed = true;
        else stun = true;
    } else if (key == "gift") {
        double_chance = s * e;
    } else if (key == "blind") {
        miss_chance = s * e;
    } else if (key == "mark") {
        damage_taken = 1.0 + e * s;
    } else if (key == "dash") {
        move_speed_scale = e;
    } else if (key == "rampage") {
        attack_speed = e + 1.0;
    } else if (key == "hidden") {
        if (fighter) {
            fighter->hidden(true);
            hid_ = true;
        }
        damage_taken = 0.5;
    } else if (key == "teleport" || key == "teleport_enemy") {
        if (fighter) {
            // Read before the jump, because the flash needs both ends of it.
            const engine::Vec2 from = fighter->global_position();
            if (key == "teleport") fighter->teleport_y();
            else fighter->teleport_x(e * s);
            // The flash stays where the jump happened, not on the jumper.
            if (auto* flash = dynamic_cast<Teleport*>(attach_scene.get())) {
                engine::Node* loose = has_services() ? svc().global.misc_holder.get() : nullptr;
                if (loose && flash->parent()) loose->add_child(flash->detach());
                flash->teleport(fighter->radius, from, fighter->global_position());
            }
        }
    } else if (key == "invincible_m") {
        invincible = true;
    } else if (key == "armor") {
        // Armor is set once and is not among the changes reuse() takes back; 1.5 gives 3 points.
        if (fighter) fighter->set_armor(static_cast<int>(s * 2.0));
    } else if (key == "knock_back") {
        // Resistance above 1 gives no push rather than a pull. Dividing by wait_time turns the
        // force into a speed: 150 over 0.5 seconds is 300 pixels per second.
        const double force = std::max(0.0, e * s * (1.0 - t->knock_back_resistance));
        speed_diff = force / wait_time;
    } else if (key == "cure") {
        if (fighter) fighter->cure();
    }
    // Monsters are pushed back, away from the castle.
    if (is_enemy_side(*t)) speed_diff = -speed_diff;
    // reuse() divides by this factor, so it has to stay above zero; a "mark" that works out at
    // -0.5 becomes 0.01.
    damage_taken = std::max(damage_taken, MIN_DAMAGE_TAKEN);
    // The reduced value is what gets stored, so the take-back subtracts the amount really added
    // even if the resistance changes meanwhile. It scales a "dash" bonus as well as a slow.
    move_speed_scale *= 1.0 - t->speed_nerf_resistance;

    t->double_chance += double_chance;
    t->x_speed_diff += speed_diff;
    t->damage_taken *= damage_taken;
    if (block) {
        block->miss_chance += miss_chance;
        if (invincible) block->invincible = true;
    }
    if (fighter) {
        fighter->set_move_speed_scale(fighter->move_speed_scale() + move_speed_scale);
        if (attack_speed != 1.0) fighter->set_attack_speed(fighter->attack_speed() * attack_speed);
        if (freezed) fighter->set_freezed(true);
        if (paralyzed) fighter->set_paralyzed(true);
        if (stun) fighter->set_stun(true);
    }
}

bool AttachEffect::holds(Hold flag) const {
    switch (flag) {
        case Hold::Freezed: return freezed;
        case Hold::Paralyzed: return paralyzed;
        case Hold::Stun: return stun;
        case Hold::Invincible: return invincible;
    }
    return false;
}

// Undoes the changes from the stored fields: sums are subtracted and factors divided out, which
// leaves changes by other effects in place. Clearing the fields at the end makes a second call
// harmless, since it would subtract 0 and divide by 1. The fields are cleared even when the target
// is gone.
void AttachEffect::reuse() {
    if (Hitable* t = enemy.get()) {
        auto* fighter = dynamic_cast<Character*>(t);
        Status* block = t->status.get();
        t->double_chance -= double_chance;
        t->x_speed_diff -= speed_diff;
        t->damage_taken /= damage_taken;
        if (fighter) {
            fighter->set_move_speed_scale(fighter->move_speed_scale() - move_speed_scale);
            if (attack_speed != 1.0) fighter->set_attack_speed(fighter->attack_speed() / attack_speed);
            if (hid_) fighter->hidden(false);
            // A control state lasts while any effect still holds it.
            if (freezed && !others_hold(Hold::Freezed)) fighter->set_freezed(false);
            if (paralyzed && !others_hold(Hold::Paralyzed)) fighter->set_paralyzed(false);
            if (stun && !others_hold(Hold::Stun)) fighter->set_stun(false);
        }
        if (block) {
            block->curse -= curse;
            block->miss_chance -= miss_chance;
            if (invincible && !others_hold(Hold::Invincible)) block->invincible = false;
            if (resistance_added_ && configs) block->remove_resistance(resistance_of(*configs));
        }
    }
    clear_changes();
}

// The tint and icon flags are left alone here, because reuse() leaves both on the target and
// free_others() still has to remove them.
void AttachEffect::clear_changes() {
    move_speed_scale = 0.0;
    speed_diff = 0.0;
    attack_speed = 1.0;
    damage_taken = 1.0;
    damage_scale = 0.0;
    percent_damage = 0.0;
    double_chance = 0.0;
    freezed = paralyzed = stun = false;
    curse = 0;
    invincible = false;
    miss_chance = 0.0;
    resistance_added_ = false;
    hid_ = false;
}

// One tick: a flat part scaled from the hit plus a share of the target's current hit points. With
// damage_scale 0.2, skill_damage 50, a share of 0.19, 200 hit points and a resistance of 0.5 it
// deals 10 + 19 = 29.
void AttachEffect::on_interval_timer_timeout() {
    Hitable* t = enemy.get();
    if (!t || t->not_alive()) {
        recycle_self();
        return;
    }
    if (has_services() && svc().test.effect_test) return;
    auto* fighter = dynamic_cast<Character*>(t);
    // Armor blocks the whole tick, not just part of it, unless the row ignores armor.
    if (fighter && fighter->armor() > 0 && !ignore_armor) return;
    Status* caster = status.get();
    Status* block = t->status.get();
    if (!block) return;
    if (fighter) fighter->set_last_hitter(caster);
    double damage = damage_scale * skill_damage;
    double p = percent_damage * block->hp() * (1.0 - t->percent_damage_resistance);
    // A boss low on health loses only the percentage part; the flat part still hits.
    if (fighter && fighter->is_boss() && block->hp_ratio() < C::PERCENT_DAMAGE_MIN) p = 0.0;
    damage += p;
    // Read before the strike: a death ends this effect, and the pool may free it.
    const bool record = is_enemy_side(*t);
    // The damage is recorded for the caster's creator if there is one, though the strike itself
    // names the caster.
    const Status* credited = caster && caster->creator.get() ? caster->creator.get() : caster;
    const std::string who = credited ? credited->character_key : std::string();
    const bool has_caster = credited != nullptr;
    const DamageRecord r = block->hit_by_elements(damage, elements, caster);
    // From here on only locals are used, as this object may no longer exist.
    if (r.raw < 0.1) return;
    if (record && has_caster && has_services()) svc().analyzer.record_damage(who, r.raw, r.real);
}

// The icon is removed with the same texture, stacking flag and scale it was added with, so these
// must not change while it is shown. The scene goes back even when the target is gone.
void AttachEffect::free_others() {
    Hitable* t = enemy.get();
    if (t && tinted_ && configs && configs->tint)
        if (auto* fighter = dynamic_cast<Character*>(t)) fighter->remove_tint(*configs->tint);
    tinted_ = false;
    return_attach_scene();
    if (t && icon_shown_) t->remove_icon(icon_texture(), stackable, scale);
    icon_shown_ = false;
    Buff::free_others();
}

// Resets the object only; nothing is taken off the target here, so reuse() and free_others() must
// have run while the target was still known.
void AttachEffect::recycle() {
    Buff::recycle();
    enemy.reset();
    skill_damage = 1.0;
    elements = {Elements::E::Normal};
    ignore_armor = false;
    clear_changes();
    tinted_ = icon_shown_ = false;
}

}  // namespace game
