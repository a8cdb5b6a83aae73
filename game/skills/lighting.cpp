/*
 * Registers the lightning bullet after the base setup and refreshes two boost factors whenever a
 * bullet is configured.
 */
#include "game/skills/lighting.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/link_bullet.hpp"

namespace game {

void Lighting::ready() {
    BulletSkill::ready();
    split_scale = false;
    register_bullet(Bullets::LIGHTING, 300, true);
}

std::vector<std::string> Lighting::scenes() const { return {std::string(Bullets::LIGHTING)}; }

void Lighting::config_bullet(Bullet& bullet) {
    // Stored on the skill, not on the bullet, so the value also holds for whatever reads it after
    // this call; 1.0 without services.
    split_damage_scale = has_services() ? svc().all_boosts.lighting_split() : 1.0;
    // The paralysis factor goes to the bullet itself, and just to a LinkBullet.
    if (auto* link = dynamic_cast<LinkBullet*>(&bullet)) link->damage_to_paralyze = skill_boost_f("damage_to_paralyze");
}

}  // namespace game
