/*
 * Extends the base setup with one registered bullet, whose key is also the single entry of scenes.
 */
#include "game/skills/golem_attack.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void GolemAttack::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::GOLEM_BULLET, 10, false);
}

std::vector<std::string> GolemAttack::scenes() const { return {std::string(Bullets::GOLEM_BULLET)}; }

}  // namespace game
