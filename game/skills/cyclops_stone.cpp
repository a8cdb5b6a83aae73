/*
 * Gives a plain BulletSkill the stone's key, in a pool capped at 10 and cleared of idle stones
 * between waves.
 */
#include "game/skills/cyclops_stone.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void CyclopsStone::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::CYCLOPS_STONE, 10, false);
}

std::vector<std::string> CyclopsStone::scenes() const { return {std::string(Bullets::CYCLOPS_STONE)}; }

}  // namespace game
