/*
 * Sets a HitAreaSkill to line mode on construction, then registers its dark ball pool, whose idle
 * bullets are kept between waves.
 */
#include "game/skills/dark_ball_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

DarkBallSkill::DarkBallSkill() {
    mode = Mode::Line;
}

void DarkBallSkill::ready() {
    HitAreaSkill::ready();
    register_bullet(Bullets::MAOU_DARK_BALL, 200, true);
}

std::vector<std::string> DarkBallSkill::scenes() const { return {std::string(Bullets::MAOU_DARK_BALL)}; }

}  // namespace game
