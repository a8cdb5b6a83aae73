/*
 * Scales damage by the target's distance from the left edge, over a fixed reach of 1000 pixels.
 */
#include "game/skills/time_bullet.hpp"

#include <algorithm>

#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

void TimeBullet::ready() {
    AreaBullet::ready();
    damage_scale_by_distance_check = 1000.0;
}

double TimeBullet::distance_factor(double strength, double d, double fading) {
    if (strength <= 1.0 || fading <= 0.0) return 1.0;
    // With strength 3 and fading 1000, d = 200 gives 0.8 × 3 = 2.4, while d = 800 gives 0.6,
    // raised to 1.
    const double f = (fading - std::clamp(d, 0.0, fading)) / fading;
    return std::clamp(f * strength, 1.0, strength);
}

double TimeBullet::extra_scale(const Hitable& enemy) const {
    const double left = has_services() ? svc().global.left_most() : 0.0;
    return distance_factor(damage_scale_by_distance, enemy.real_global_position().x - left,
                           damage_scale_by_distance_check);
}

}  // namespace game
