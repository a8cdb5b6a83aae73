/*
 * Refreshes the damage scale on every cast before the wave starts, because base_damage()
 * multiplies it in then.
 */
#include "game/skills/summon_fox_skill.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"

namespace game {

void SummonFoxSkill::do_shoot() {
    mob_damage_scale = has_services() ? svc().all_boosts.fox_scale() : 1.0;
    SummonSkill::do_shoot();
}

}  // namespace game
