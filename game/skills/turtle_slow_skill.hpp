/*
 * Declares an area skill that fills in AreaSkill's hooks for setup, scene listing and bullet
 * configuration.
 */
#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// The turtle's slowing strikes.
class TurtleSlowSkill : public AreaSkill {
public:
    TurtleSlowSkill();
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
