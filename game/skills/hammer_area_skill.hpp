#pragma once
#include "game/skills/hit_area_skill.hpp"

namespace game {

// The jester's hammer, striking where he stands.
class HammerAreaSkill : public HitAreaSkill {
public:
    HammerAreaSkill();
    std::vector<std::string> scenes() const override;
    bool must_have_target() const override { return true; }

protected:
    void ready() override;
};

}  // namespace game
