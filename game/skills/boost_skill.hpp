#pragma once
#include "game/skills/skill.hpp"

namespace game {

// Cheers its side: ally effects on every fighter of it first, then castle effects.
class BoostSkill : public Skill {
protected:
    void do_shoot() override;
};

}  // namespace game
