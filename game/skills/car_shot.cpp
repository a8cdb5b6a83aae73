/*
 * Registers the car bullet's pool once the base class is ready, and reports that key as the
 * skill's only scene.
 */
#include "game/skills/car_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void CarShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::CAR_BULLET, 50, false);
}

std::vector<std::string> CarShot::scenes() const { return {std::string(Bullets::CAR_BULLET)}; }

}  // namespace game
