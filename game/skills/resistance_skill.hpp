#pragma once
#include "game/skills/skill.hpp"

namespace game {

// Makes its caster wear another of its element sprite sets, quietly.
class ResistanceSkill : public Skill {
protected:
    void do_shoot() override;
};

}  // namespace game
