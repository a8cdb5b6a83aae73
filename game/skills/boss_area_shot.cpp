/*
 * Gives a bullet skill its single source and registers that source's pool after the base class is
 * ready.
 */
#include "game/skills/boss_area_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void BossAreaShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::BOSS_AREA_BULLET, 20, true);
}

std::vector<std::string> BossAreaShot::scenes() const { return {std::string(Bullets::BOSS_AREA_BULLET)}; }

}  // namespace game
