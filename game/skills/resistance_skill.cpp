/*
 * Turns a cast into an element switch on the parent, when that is a Character.
 */
#include "game/skills/resistance_skill.hpp"

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"

namespace game {

void ResistanceSkill::do_shoot() {
    if (auto* fighter = dynamic_cast<Character*>(parent())) fighter->switch_element();
}

}  // namespace game
