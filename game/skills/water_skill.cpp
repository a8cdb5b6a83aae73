/*
 * Runs an area skill on one bullet scene, refreshing its per-bullet scale from the shared boosts
 * before the base class shoots.
 */
#include "game/skills/water_skill.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"
#include "game/skills/area_bullet.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

WaterSkill::WaterSkill() {
    mode = Mode::Random;
    pattern = {3.0f, 5.0f};
    bullet_offset = {50.0f, 0.0f};
}

void WaterSkill::ready() {
    AreaSkill::ready();
    register_bullet(Bullets::WATER, 200, true);
}

std::vector<std::string> WaterSkill::scenes() const { return {std::string(Bullets::WATER)}; }

void WaterSkill::config_bullet(Bullet& bullet) {
    if (auto* area = dynamic_cast<AreaBullet*>(&bullet)) area->free_on_animation_over = true;
}

void WaterSkill::do_shoot() {
    // Read again at every shot, so a changed boost counts from the next one; without services the
    // scale is a neutral 1.0.
    each_bullet_scale = has_services() ? svc().all_boosts.wax_water_scale() : 1.0;
    AreaSkill::do_shoot();
}

}  // namespace game
