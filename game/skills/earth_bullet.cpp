/*
 * Multiplies two independent damage factors, one for bosses and one for lost health.
 */
#include "game/skills/earth_bullet.hpp"

#include <algorithm>

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"

namespace game {

double EarthBullet::extra_scale(const Hitable& enemy) const {
    double f = 1.0;
    if (const auto* fighter = dynamic_cast<const Character*>(&enemy); fighter && fighter->is_boss()) f *= damage_to_boss;
    if (damage_scale_by_hp > 1.0) {
        const Status* s = enemy.status.get();
        const double ratio = s ? s->hp_ratio() : 1.0;
        // With a scale of 3, a target at 20% health takes 0.8 * 3 = 2.4 times the damage; at 80%
        // the 0.6 is raised to 1.
        f *= std::clamp((1.0 - ratio) * damage_scale_by_hp, 1.0, damage_scale_by_hp);
    }
    return f;
}

}  // namespace game
