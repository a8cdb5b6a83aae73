/*
 * Registers one bullet key with the bullet skill, after the base setup, and lists it as its scene.
 */
#include "game/skills/rabbit_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void RabbitShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::RABBIT_BULLET, 30, false);
}

std::vector<std::string> RabbitShot::scenes() const { return {std::string(Bullets::RABBIT_BULLET)}; }

}  // namespace game
