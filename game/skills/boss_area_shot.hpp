#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// A boss's broad shot.
class BossAreaShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
