/*
 * Runs the base castle effects first, then adds the armour pips from the boosts, skipping this
 * without services, a castle or pips.
 */
#include "game/skills/repair_skill.hpp"

#include "game/battle/castle.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

void RepairSkill::do_shoot() {
    CastleSkill::do_shoot();
    if (!has_services()) return;
    const int pips = svc().all_boosts.castle_armor();
    if (Castle* castle = svc().global.castle.get(); castle && pips > 0) castle->add_armor(pips);
}

}  // namespace game
