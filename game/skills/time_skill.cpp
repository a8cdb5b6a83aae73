/*
 * Sets up an area skill that fires the time bullet in full mode and passes it the distance boost.
 */
#include "game/skills/time_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void TimeSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::TIME, 30, true);
}

std::vector<std::string> TimeSkill::scenes() const { return {std::string(Bullets::TIME)}; }

void TimeSkill::start(SkillOwner& owner) {
    // Written before the base start, so that it runs with these values.
    mode = Mode::Full;
    pattern = {1.0f, 1.0f};
    AreaSkill::start(owner);
}

void TimeSkill::config_bullet(Bullet& bullet) {
    if (auto* area = dynamic_cast<AreaBullet*>(&bullet)) area->free_on_animation_over = true;
    // In TimeBullet a value of 1 or less gives no bonus.
    bullet.damage_scale_by_distance = skill_boost_f("damage_scale_by_distance_to_wall");
}

}  // namespace game
