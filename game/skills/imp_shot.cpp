/*
 * Puts one bullet of its own on top of the base setup and lists the same key in scenes.
 */
#include "game/skills/imp_shot.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void ImpShot::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::IMP_BULLET, 200, false);
}

std::vector<std::string> ImpShot::scenes() const { return {std::string(Bullets::IMP_BULLET)}; }

}  // namespace game
