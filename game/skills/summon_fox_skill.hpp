#pragma once
#include "game/skills/summon_skill.hpp"

namespace game {

// Renzo's foxes, whose damage follows his fox bonus.
class SummonFoxSkill : public SummonSkill {
protected:
    void do_shoot() override;
};

}  // namespace game
