/*
 * Replaces shooting with two rounds of effects; no bullet is made here.
 */
#include "game/skills/boost_skill.hpp"

#include "game/combat/status.hpp"

namespace game {

void BoostSkill::do_shoot() {
    apply_boost_effect();
    apply_castle_effect();
}

}  // namespace game
