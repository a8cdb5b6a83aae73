/*
 * Supplies a volley skill with its own bullet: a factory builds a SingleBullet under the pool key,
 * and each configured bullet gets one shared circle.
 */
#include "game/skills/ranged_attack.hpp"

#include "engine/physics/shape2d.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/single_bullet.hpp"

namespace game {

void RangedAttack::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::RANGED_BULLET, [] { return std::make_unique<SingleBullet>("RangedBullet"); });
}

std::vector<std::string> RangedAttack::scenes() const { return {std::string(Bullets::RANGED_BULLET)}; }

void RangedAttack::config_bullet(Bullet& bullet) {
    // Without an owner status the bullet keeps the shape it already has.
    if (!status()) return;
    // One shared shape for every shot of this size.
    static const std::shared_ptr<engine::Shape2D> shape = engine::Shape2D::circle(RADIUS);
    bullet.set_shape(shape);
    bullet.queue_redraw();
}

}  // namespace game
