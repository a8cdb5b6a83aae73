/*
 * Reads the counter scale again on every cast before starting the wave; configure() multiplies
 * each minion's reflection by it.
 */
#include "game/skills/summon_elemental_skill.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/services.hpp"

namespace game {

void SummonElementalSkill::do_shoot() {
    counter_scale = has_services() ? svc().all_boosts.lyra_counter() : 1.0;
    SummonSkill::do_shoot();
}

}  // namespace game
