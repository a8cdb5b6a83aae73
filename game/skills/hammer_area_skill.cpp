/*
 * Sets point mode, so the inherited wave leaves its bullets at the skill's own position, and
 * registers the hammer bullet after the base setup.
 */
#include "game/skills/hammer_area_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

HammerAreaSkill::HammerAreaSkill() {
    mode = Mode::Point;
}

void HammerAreaSkill::ready() {
    HitAreaSkill::ready();
    register_bullet(Bullets::HAMMER_BULLET, 20, true);
}

std::vector<std::string> HammerAreaSkill::scenes() const { return {std::string(Bullets::HAMMER_BULLET)}; }

}  // namespace game
