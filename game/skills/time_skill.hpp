#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// Kai's time blast, stronger the nearer its target stands to the wall.
class TimeSkill : public AreaSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    void start(SkillOwner& owner) override;

protected:
    void ready() override;
};

}  // namespace game
