/*
 * Configures an area bullet that moves, ignores two vertical wall directions and scales its damage
 * by distance.
 */
#include "game/skills/wind_bullet.hpp"

#include <cmath>

#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/skills/time_bullet.hpp"

namespace game {

void WindBullet::ready() {
    AreaBullet::ready();
    auto_free = true;
    moving = true;
    ignore_walls = {{0.0f, -1.0f}, {0.0f, 1.0f}};
    damage_scale_by_distance_check = 1000.0;
}

double WindBullet::extra_scale(const Hitable& enemy) const {
    const double right = has_services() ? svc().global.right_most() : 0.0;
    // Only the horizontal gap counts: an edge at 1000 and an enemy at 700 or 1300 both give 300.
    return TimeBullet::distance_factor(damage_scale_by_distance, std::fabs(enemy.real_global_position().x - right),
                                       damage_scale_by_distance_check);
}

}  // namespace game
