/*
 * Adds a single bullet to the plain bullet skill: registered once the base setup has run, and
 * named in scenes().
 */
#include "game/skills/dragon_slash_skill.hpp"

#include "game/combat/status.hpp"
#include "game/skills/bullets.hpp"

namespace game {

void DragonSlashSkill::ready() {
    BulletSkill::ready();
    register_bullet(Bullets::DRAGON_SLASH, 100, false);
}

std::vector<std::string> DragonSlashSkill::scenes() const { return {std::string(Bullets::DRAGON_SLASH)}; }

}  // namespace game
