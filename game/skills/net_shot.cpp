/*
 * Follows the base setup with one registered bullet and returns that bullet's key from scenes.
 */
#include "game/skills/net_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void NetShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::NET, 100, false);
}

std::vector<std::string> NetShot::scenes() const { return {std::string(Bullets::NET)}; }

}  // namespace game
