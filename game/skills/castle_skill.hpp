#pragma once
#include "game/skills/skill.hpp"

namespace game {

// Puts its castle effects on the castle.
class CastleSkill : public Skill {
protected:
    void do_shoot() override;
};

}  // namespace game
