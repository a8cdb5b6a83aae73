/*
 * Sets the area skill's random mode and layout in the constructor, registers the fire scene once
 * the base is ready and configures the bullets made from it.
 */
#include "game/skills/beast_fire_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

BeastFireSkill::BeastFireSkill() {
    mode = Mode::Random;
    pattern = {9.0f, 9.0f};
    bullet_offset = {50.0f, 0.0f};
    wait_scale = 0.3;
}

void BeastFireSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::BEAST_FIRE, 200, false);
}

std::vector<std::string> BeastFireSkill::scenes() const { return {std::string(Bullets::BEAST_FIRE)}; }

void BeastFireSkill::config_bullet(Bullet& bullet) {
    // The flag belongs to AreaBullet, so a bullet of another class is left as it is.
    if (auto* area = dynamic_cast<AreaBullet*>(&bullet)) area->free_on_animation_over = true;
}

}  // namespace game
