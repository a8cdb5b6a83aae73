#pragma once
#include "game/skills/skill.hpp"

namespace game {

// Heals its caster.
class Heal : public Skill {
protected:
    void do_shoot() override;
};

}  // namespace game
