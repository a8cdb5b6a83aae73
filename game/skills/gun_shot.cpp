/*
 * Adds one bullet to the base setup; scenes and ready share its key.
 */
#include "game/skills/gun_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void GunShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::GUN, 500, true);
}

std::vector<std::string> GunShot::scenes() const { return {std::string(Bullets::GUN)}; }

}  // namespace game
