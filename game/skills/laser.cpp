/*
 * Adds an attack_amount attribute to the bullet skill, hands it to the beams and restricts size
 * scaling to their thickness.
 */
#include "game/skills/laser.hpp"

#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"

namespace game {

AttributeWrite Laser::set_attribute(std::string_view key, const SkillAttributeValue& value) {
    // Handled here first; other keys fall through to BulletSkill, so its attributes stay settable.
    if (key == "attack_amount") return write_attribute(attack_amount, value);
    return BulletSkill::set_attribute(key, value);
}

void Laser::ready() {
    BulletSkill::ready();
    add_to_global = false;
    register_bullet(Bullets::LASER, 20, false);
}

std::vector<std::string> Laser::scenes() const { return {std::string(Bullets::LASER)}; }

void Laser::config_bullet(Bullet& bullet) {
    // Without a status the bullet keeps the amount it already has.
    if (status()) bullet.attack_amount = attack_amount;
}

void Laser::scale_bullet(Bullet& bullet) const {
    const engine::Vec2 s = bullet.scale();
    // x stays as it is because LaserBullet stretches the beam to its own length. y is replaced,
    // not multiplied: a size scale of 1.5 and a character scale of 2 give 3.
    bullet.set_scale({s.x, static_cast<float>(bullet_size_scale()) * character_size_scale.y});
}

}  // namespace game
