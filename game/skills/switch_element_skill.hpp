#pragma once
#include "game/skills/skill.hpp"

namespace game {

// Makes its caster wear another of its element sprite sets, with the spreading lines.
class SwitchElementSkill : public Skill {
protected:
    void do_shoot() override;
};

}  // namespace game
