/*
 * Registers the one bullet used on each target, after the base class's setup, and names it in
 * scenes().
 */
#include "game/skills/earth_strike.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void EarthStrike::ready() {
    ToTargetSkill::ready();
    register_bullet(Bullets::EARTH, 10, false);
}

std::vector<std::string> EarthStrike::scenes() const { return {std::string(Bullets::EARTH)}; }

}  // namespace game
