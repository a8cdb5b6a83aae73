#pragma once
#include "game/skills/summon_skill.hpp"

namespace game {

// Lyra's elementals, whose reflection follows her counter bonus.
class SummonElementalSkill : public SummonSkill {
protected:
    void do_shoot() override;
};

}  // namespace game
