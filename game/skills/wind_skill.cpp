/*
 * Sets up an area skill with one bullet scene and copies the bounce and distance boosts onto the
 * bullets it configures.
 */
#include "game/skills/wind_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

WindSkill::WindSkill() {
    mode = Mode::Wave;
    pattern = {1.0f, 1.0f};
    bullet_offset = {40.0f, 0.0f};
}

void WindSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::WIND, 200, true);
}

std::vector<std::string> WindSkill::scenes() const { return {std::string(Bullets::WIND)}; }

void WindSkill::config_bullet(Bullet& bullet) {
    // The end of the animation must not remove this bullet.
    if (auto* area = dynamic_cast<AreaBullet*>(&bullet)) area->free_on_animation_over = false;
    bullet.bounce = skill_boost_b("bounce");
    // The cast drops fractions before one is added: 0 gives 1, and 2.9 gives 3.
    bullet.bounce_max = static_cast<int>(skill_boost_f("bounce_max")) + 1;
    bullet.damage_scale_by_distance = skill_boost_f("damage_scale_by_distance_from_wall");
}

}  // namespace game
