/*
 * Turns a target's remaining health into a damage factor for the bite.
 */
#include "game/skills/bat_bullet.hpp"

#include <algorithm>

#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"

namespace game {

double BatBullet::extra_scale(const Hitable& enemy) const {
    const double d = damage_scale_by_hp;
    // Leaving here also keeps the clamp below valid, since its upper bound d is then above 1.
    if (d <= 1.0) return 1.0;
    const Status* block = enemy.status.get();
    // With d = 3, a ratio of 0.8 gives 2.4, while a ratio of 0.2 gives 0.6 and is raised to 1.
    return block ? std::clamp(block->hp_ratio() * d, 1.0, d) : 1.0;
}

}  // namespace game
