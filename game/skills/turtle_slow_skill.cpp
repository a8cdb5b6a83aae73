/*
 * Sets up an area skill around one bullet scene, which ready registers only after the base setup
 * has run. config_bullet makes an area bullet free itself when its animation ends.
 */
#include "game/skills/turtle_slow_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

TurtleSlowSkill::TurtleSlowSkill() {
    mode = Mode::Random;
    pattern = {8.0f, 8.0f};
    bullet_offset = {30.0f, 0.0f};
    wait_scale = 0.4;
}

void TurtleSlowSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::TURTLE_SLOW, 200, true);
}

std::vector<std::string> TurtleSlowSkill::scenes() const { return {std::string(Bullets::TURTLE_SLOW)}; }

void TurtleSlowSkill::config_bullet(Bullet& bullet) {
    // Bullets of any other type pass through unchanged.
    if (auto* area = dynamic_cast<AreaBullet*>(&bullet)) area->free_on_animation_over = true;
}

}  // namespace game
