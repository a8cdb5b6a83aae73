/*
 * Scales a hit by last_rebounce_scale when rebounce is 0 and leaves it at 1.0 otherwise.
 */
#include "game/skills/fire_bullet.hpp"

namespace game {

double FireBullet::extra_scale(const Hitable&) const { return rebounce == 0 ? last_rebounce_scale : 1.0; }

}  // namespace game
