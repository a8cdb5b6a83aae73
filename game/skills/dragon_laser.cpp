/*
 * Registers the one bullet this laser fires, after the base class's setup, and names it in
 * scenes().
 */
#include "game/skills/dragon_laser.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void DragonLaser::ready() {
    Laser::ready();
    register_bullet(Bullets::DRAGON_LASER, 10, false);
}

std::vector<std::string> DragonLaser::scenes() const { return {std::string(Bullets::DRAGON_LASER)}; }

}  // namespace game
