/*
 * Each shot only applies the skill's castle effects; it fires no bullet.
 */
#include "game/skills/castle_skill.hpp"

#include "game/combat/status.hpp"

namespace game {

void CastleSkill::do_shoot() { apply_castle_effect(); }

}  // namespace game
