/*
 * Registers the ice bullet after the base setup and writes the freeze and bounce factors into a
 * bullet when it is configured.
 */
#include "game/skills/ice_shot.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/ice_bullet.hpp"

namespace game {

void IceShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::ICE, 500, true);
}

std::vector<std::string> IceShot::scenes() const { return {std::string(Bullets::ICE)}; }

void IceShot::config_bullet(Bullet& bullet) {
    // Just an IceBullet has this field; other types go on to the bounce scale.
    if (auto* ice = dynamic_cast<IceBullet*>(&bullet)) ice->damage_to_freeze = skill_boost_f("damage_to_freeze");
    // Without services bounces keep the neutral 1.0.
    bullet.bounce_damage_scale = has_services() ? svc().all_boosts.icy_bounce() : 1.0;
}

}  // namespace game
