#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// Wax's water, each splash of a wave stronger than the one before.
class WaterSkill : public AreaSkill {
public:
    WaterSkill();
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
    void do_shoot() override;
};

}  // namespace game
