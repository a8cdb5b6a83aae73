#pragma once
#include "game/skills/castle_skill.hpp"

namespace game {

// Bruno's repair: the castle effects, then the armour pips his bonus gives the castle.
class RepairSkill : public CastleSkill {
protected:
    void do_shoot() override;
};

}  // namespace game
