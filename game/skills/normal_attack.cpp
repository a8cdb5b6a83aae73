/*
 * Adds one bullet per shot, lists the current enemy as its target and starts it. Configuration
 * must come before start, because NormalBullet strikes its listed targets inside start.
 */
#include "game/skills/normal_attack.hpp"

#include "game/combat/character.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/normal_bullet.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {

void NormalAttack::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::BULLET, [] { return std::make_unique<NormalBullet>(); });
}

std::vector<std::string> NormalAttack::scenes() const { return {std::string(Bullets::BULLET)}; }

void NormalAttack::config_bullet(Bullet& bullet) {
    auto* normal = dynamic_cast<NormalBullet*>(&bullet);
    if (!normal) return;
    const auto* fighter = dynamic_cast<const Character*>(parent());
    // For a Character parent a null enemy is final, with no fallback to current_target. The list
    // then stays empty and the bullet ends without a strike.
    HitRange* enemy = fighter ? fighter->current_enemy.get() : current_target.get();
    normal->targets.clear();
    if (enemy) normal->targets.emplace_back(enemy);
}

void NormalAttack::do_shoot() {
    Bullet* b = add_bullet();
    // No bullet means no shot; nothing has been changed that needs undoing here.
    if (!b) return;
    config_bullet(*b);
    b->start();
}

}  // namespace game
