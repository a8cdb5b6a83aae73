#pragma once
#include "game/skills/hit_area_skill.hpp"

namespace game {

// The demon king's dark balls, in a line or, organised, in a ring.
class DarkBallSkill : public HitAreaSkill {
public:
    DarkBallSkill();
    std::vector<std::string> scenes() const override;
    bool must_have_target() const override { return true; }

protected:
    void ready() override;
};

}  // namespace game
