#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// Finn's gusts, drifting across the field, stronger the farther they get from the wall.
class WindSkill : public AreaSkill {
public:
    WindSkill();
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
