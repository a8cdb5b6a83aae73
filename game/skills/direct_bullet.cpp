/*
 * Checks the target again at the moment of the strike, then either passes it to the shared hit
 * handling or ends the bullet.
 */
#include "game/skills/direct_bullet.hpp"

#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"

namespace game {

void DirectBullet::hit_enemy() {
    HitRange* t = target.get();
    const Hitable* owner = t && t->is_inside_tree() ? t->owner() : nullptr;
    if (!owner || owner->not_alive()) {
        if (!ending()) end_later();
        return;
    }
    on_hit_area_hit(t);
}

}  // namespace game
