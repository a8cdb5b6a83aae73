/*
 * Registers the fire bullet after the base setup and writes the boost factors into a bullet when
 * it is configured.
 */
#include "game/skills/fire_shot.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/fire_bullet.hpp"

namespace game {

void FireShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::FIRE, 100, true);
}

std::vector<std::string> FireShot::scenes() const { return {std::string(Bullets::FIRE)}; }

void FireShot::config_bullet(Bullet& bullet) {
    // A bullet of another type skips this factor but still gets its explosion scale below.
    if (auto* fire = dynamic_cast<FireBullet*>(&bullet)) fire->last_rebounce_scale = skill_boost_f("last_rebounce_scale");
    // Without services the scale is a neutral 1.0.
    bullet.explosion_scale = has_services() ? svc().all_boosts.sparky_explode() : 1.0;
}

}  // namespace game
