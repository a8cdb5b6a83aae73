/*
 * Applies a heal or boost at the start of a shot, then leaves the bell bullets to the inherited
 * wave, which keeps them at the skill's position in point mode.
 */
#include "game/skills/paladin_attack.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

PaladinAttack::PaladinAttack() {
    mode = Mode::Point;
}

void PaladinAttack::ready() {
    HitAreaSkill::ready();
    register_bullet(Bullets::BELL_BULLET, 30, false);
}

std::vector<std::string> PaladinAttack::scenes() const { return {std::string(Bullets::BELL_BULLET)}; }

void PaladinAttack::config_bullet(Bullet& bullet) {
    bullet.taunt_resistance_reduce = skill_boost_f("taunt_resistance_reduce");
}

void PaladinAttack::do_shoot() {
    // Runs once per shot, whatever the projectile count, and the boost replaces the self-heal
    // instead of adding to it.
    if (skill_boost_b("heal_ally")) apply_boost_effect();
    else self_heal();
    HitAreaSkill::do_shoot();
}

}  // namespace game
