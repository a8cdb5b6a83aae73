/*
 * Runs the base setup, then registers its bullet under the same key that scenes returns.
 */
#include "game/skills/fox_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void FoxShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::FOX_BULLET, 1000, true);
}

std::vector<std::string> FoxShot::scenes() const { return {std::string(Bullets::FOX_BULLET)}; }

}  // namespace game
