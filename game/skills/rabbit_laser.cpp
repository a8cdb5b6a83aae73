/*
 * Registers one bullet key with the laser skill, after the base setup, and lists it as its scene.
 */
#include "game/skills/rabbit_laser.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void RabbitLaser::ready() {
    Laser::ready();
    register_bullet(Bullets::RABBIT_LASER, 50, false);
}

std::vector<std::string> RabbitLaser::scenes() const { return {std::string(Bullets::RABBIT_LASER)}; }

}  // namespace game
