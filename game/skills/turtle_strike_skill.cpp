/*
 * Extends ToTargetSkill with one bullet scene: ready registers it after the base setup, and scenes
 * names it.
 */
#include "game/skills/turtle_strike_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void TurtleStrikeSkill::ready() {
    ToTargetSkill::ready();
    register_bullet(Bullets::TURTLE_STRIKE, 100, false);
}

std::vector<std::string> TurtleStrikeSkill::scenes() const { return {std::string(Bullets::TURTLE_STRIKE)}; }

}  // namespace game
