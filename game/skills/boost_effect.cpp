/*
 * Applies an ally effect to a fighter and takes it back. init() adds the tint, icon and scene,
 * then setup_boost() works out the factors for the effect key and folds them into the fighter.
 * reuse() reverses exactly the stored factors, and free_others() removes the visuals that the
 * flags record as added.
 */
#include "game/skills/boost_effect.hpp"

#include <algorithm>

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"

namespace game {

void BoostEffect::init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double strength) {
    auto* fighter = dynamic_cast<Character*>(&t);
    // Empty for a target that is no Character; setup_boost() then works out the duration and
    // changes nothing else.
    character = fighter;
    Buff::init(s, key, c, t, strength);
    if (c.tint && fighter) {
        fighter->add_tint(*c.tint);
        tinted_ = true;
    }
    if (const engine::TextureId icon = icon_texture()) {
        t.add_icon(icon, stackable, scale);
        icon_shown_ = true;
    }
    const Status* block = t.status.get();
    const bool on_hero = block && block->type() == C::TYPE::HERO;
    if (!c.only_show_on_hero || on_hero) {
        if (std::unique_ptr<engine::Node> scene = take_attach_scene()) {
            attach_scene = scene.get();
            // The holder takes ownership and attach_scene is only a weak link. Without a holder
            // the scene dies at the end of this block, so the link is cleared.
            if (engine::Node* holder = t.effect_holder()) holder->add_child(std::move(scene));
            else attach_scene.reset();
        }
    }
    // Must run before the timer starts, because it sets the duration the timer reads.
    setup_boost();
    start_timer();  // may end the buff: nothing of it is touched afterwards
}

void BoostEffect::setup_boost() {
    Buff::setup_boost();
    Character* fighter = character.get();
    if (!fighter || !configs) return;
    const double s = scale;
    const double e = configs->effect.value_or(0.0);
    Status* block = fighter->status.get();
    const std::string_view key = type;
    // A key fills at most one factor; the others must already be neutral, as reuse() and recycle()
    // leave them.
    if (key == "damage_boost") {
        damage_scale = 1.0 + e * s;
    } else if (key == "mana_cost_reduce") {
        // With e = 0.3 and s = 2 the result 0.4 is raised to 0.5. The floor also keeps the factor
        // above zero, so that reuse() can divide by it.
        mana_scale = std::max(1.0 - e * s, MIN_MANA_SCALE);
    } else if (key == "all_super_chance") {
        super_chance = e * s;
    } else if (key == "mana_restore") {
        // Mana and healing are given once, and reuse() does not take them back.
        if (block) block->set_mp(std::min(block->mp() + s * e * block->max_mp, block->max_mp));
    } else if (key == "self_heal") {
        fighter->heal(e * s);
    }
    // Sums and products let several boosts overlap and end in any order, each removing its own
    // share.
    fighter->super_attack_chance += super_chance;
    fighter->set_damage_scale(fighter->damage_scale() * damage_scale);
    fighter->mana_cost_scale *= mana_scale;
}

void BoostEffect::reuse() {
    if (Character* fighter = character.get()) {
        fighter->super_attack_chance -= super_chance;
        fighter->set_damage_scale(fighter->damage_scale() / damage_scale);
        fighter->mana_cost_scale /= mana_scale;
    }
    // Back to neutral, so that a second call changes nothing.
    super_chance = 0.0;
    damage_scale = mana_scale = 1.0;
}

void BoostEffect::free_others() {
    Character* fighter = character.get();
    if (fighter && tinted_ && configs && configs->tint) fighter->remove_tint(*configs->tint);
    tinted_ = false;
    return_attach_scene();
    if (fighter && icon_shown_) fighter->remove_icon(icon_texture(), stackable, scale);
    icon_shown_ = false;
    // Comes last, because it clears the scene link and hands the buff back to its pool.
    Buff::free_others();
}

void BoostEffect::recycle() {
    // The fighter is not touched here: end() has already undone the changes through reuse().
    Buff::recycle();
    character.reset();
    super_chance = 0.0;
    damage_scale = mana_scale = 1.0;
    tinted_ = icon_shown_ = false;
}

}  // namespace game
