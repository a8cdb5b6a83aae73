/*
 * Runs the base setup, then sets the type to RANDOM and registers two bullets, which scenes()
 * names in the same order.
 */
#include "game/skills/fire_and_ice.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void FireAndIce::ready() {
    BulletSkill::ready();
    type = Type::RANDOM;
    register_bullet(Bullets::ICE, 200, true);
    register_bullet(Bullets::FIRE, 100, true);
}

std::vector<std::string> FireAndIce::scenes() const { return {std::string(Bullets::ICE), std::string(Bullets::FIRE)}; }

}  // namespace game
