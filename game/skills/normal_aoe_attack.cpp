/*
 * Fills a bullet's target list with all of enemies(), where the base attack lists at most one. The
 * inherited do_shoot calls config_bullet before start, so the list is complete when the strikes
 * begin.
 */
#include "game/skills/normal_aoe_attack.hpp"

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/normal_bullet.hpp"

namespace game {

void NormalAoeAttack::ready() {
    // Registers the plain bullet as well, before this attack adds its own.
    NormalAttack::ready();
    register_bullet(Bullets::NORMAL_AOE_BULLET, 100, true);
}

std::vector<std::string> NormalAoeAttack::scenes() const { return {std::string(Bullets::NORMAL_AOE_BULLET)}; }

void NormalAoeAttack::config_bullet(Bullet& bullet) {
    auto* normal = dynamic_cast<NormalBullet*>(&bullet);
    if (!normal) return;
    // Drops targets left from an earlier configuration.
    normal->targets.clear();
    for (HitRange* e : enemies()) normal->targets.emplace_back(e);
    // With nobody in reach the attack falls back to the single enemy that the plain attack would
    // choose.
    if (normal->targets.empty()) {
        const auto* fighter = dynamic_cast<const Character*>(parent());
        if (HitRange* enemy = fighter ? fighter->current_enemy.get() : current_target.get()) normal->targets.emplace_back(enemy);
    }
}

}  // namespace game
