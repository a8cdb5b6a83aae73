/*
 * Turns a shot into one self_heal call, with no bullet or target handled here.
 */
#include "game/skills/heal.hpp"

#include "game/combat/status.hpp"

namespace game {

void Heal::do_shoot() { self_heal(); }

}  // namespace game
