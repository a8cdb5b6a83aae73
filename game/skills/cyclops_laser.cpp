/*
 * Sets up a Laser with its own bullet key, pooled with a cap of 10 and not kept.
 */
#include "game/skills/cyclops_laser.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void CyclopsLaser::ready() {
    Laser::ready();
    register_bullet(Bullets::CYCLOPS_LASER, 10, false);
}

std::vector<std::string> CyclopsLaser::scenes() const { return {std::string(Bullets::CYCLOPS_LASER)}; }

}  // namespace game
