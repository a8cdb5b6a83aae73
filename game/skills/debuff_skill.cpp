/*
 * Each shot tests the skill's traits in a fixed order, applies every disruption whose trait is set
 * and ends with the self heal. The passes over a group use weak handles collected beforehand, so
 * killing or recycling one member cannot upset the walk; a handle whose node is gone yields null
 * and fails the cast. Net and stun share one path, which looks up the effect row and then either
 * replaces an effect or takes one from the pool.
 */
#include "game/skills/debuff_skill.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/side.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/core/signals.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/buff_replacer.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/effects.hpp"

namespace game {
namespace {

// The group's members as handles: ending one member may end others before their turn.
std::vector<engine::Weak<engine::Node>> members(engine::SceneTree& tree, std::string_view group) {
    std::vector<engine::Weak<engine::Node>> out;
    for (engine::Node* n : tree.nodes_in_group(group)) out.emplace_back(n);
    return out;
}

}  // namespace

void DebuffSkill::do_shoot() {
    engine::SceneTree* t = tree();
    if (!t || !has_services()) return;
    svc().signals.show_lines();
    if (skill_boost_b("remove_mp_and_ammo")) {
        // Found by class: a node's name says nothing sure about what it is.
        for (const auto& w : members(*t, Side::PLAYER))
            if (auto* hero = dynamic_cast<Hero*>(w.get())) hero->burn_mp_and_ammo();
    }
    if (skill_boost_b("cancel_bullets")) {
        for (const auto& w : members(*t, Bullet::GROUP)) {
            auto* b = dynamic_cast<Bullet*>(w.get());
            if (b && b->type() == Side::PLAYER) b->recycle_self();
        }
    }
    if (skill_boost_b("remove_mobs")) {
        for (const auto& w : members(*t, Mob::GROUP)) {
            engine::Node* n = w.get();
            // Only fighters of the player's side die here; a Character of another side is left
            // untouched. A member that is not a Character goes back to its pool if it can recycle
            // itself, and is freed otherwise.
            if (auto* fighter = dynamic_cast<Character*>(n)) {
                if (fighter->type == Side::PLAYER && !fighter->not_alive()) fighter->die();
            } else if (auto* pooled = dynamic_cast<SelfRecycle*>(n)) {
                pooled->recycle_self();
            } else if (n) {
                n->queue_free();
            }
        }
    }
    if (skill_boost_b("net_all")) control_all("net");
    if (skill_boost_b("stun")) control_all("stun");
    self_heal();
}

void DebuffSkill::control_all(std::string_view key) {
    const Effects::Row* row = Effects::find(key);
    // An unknown key stops here, before any fighter is touched.
    if (!row || !tree()) return;
    Status* caster = status();
    const double strength = skill_boost_f(key);
    for (const auto& w : members(*tree(), Side::PLAYER)) {
        auto* fighter = dynamic_cast<Character*>(w.get());
        if (!fighter || fighter->not_alive()) continue;
        // On true the loop goes on to the next fighter, so no pooled effect is taken for this one.
        if (BuffReplacer::replace(caster, key, *row, *fighter, strength)) continue;
        auto* effect = Buff::take<AttachEffect>(Pool::ATTACH_EFFECT, *fighter);
        if (effect) effect->init(caster, key, *row, *fighter, strength);
    }
}

}  // namespace game
