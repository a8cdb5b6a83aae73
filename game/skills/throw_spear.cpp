/*
 * Uses the throwing of ThrowSkill with a spear as the flying object and an earth bullet as its
 * burst, and passes two of the skill's boosts to that bullet.
 */
#include "game/skills/throw_spear.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/earth_bullet.hpp"

namespace game {

void ThrowSpear::ready() {
    ThrowSkill::ready();
    register_bullet(Bullets::SPEAR, 100, true);
    register_bullet(Bullets::EARTH, 100, true);
}

std::vector<std::string> ThrowSpear::scenes() const { return {std::string(Bullets::EARTH)}; }
std::vector<std::string> ThrowSpear::fake_bullets() const { return {std::string(Bullets::SPEAR)}; }

void ThrowSpear::config_bullet(Bullet& bullet) {
    auto* earth = dynamic_cast<EarthBullet*>(&bullet);
    if (!earth) return;
    earth->damage_to_boss = skill_boost_f("damage_to_boss");
    earth->damage_scale_by_hp = skill_boost_f("damage_scale_by_hp_min");
}

void ThrowSpear::do_shoot() {
    // Starts the wave without awaiting it, so the castle effects apply even when no enemy is
    // found.
    ThrowSkill::do_shoot();
    apply_castle_effect();
}

}  // namespace game
