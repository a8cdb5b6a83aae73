/*
 * Hides nothing unless its parent is a Character; for one, it shows the lines first and then
 * switches its element.
 */
#include "game/skills/switch_element_skill.hpp"

#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/core/signals.hpp"
#include "game/services.hpp"

namespace game {

void SwitchElementSkill::do_shoot() {
    auto* fighter = dynamic_cast<Character*>(parent());
    if (!fighter) return;
    if (has_services()) svc().signals.show_lines();
    fighter->switch_element();
}

}  // namespace game
