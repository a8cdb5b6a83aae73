#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// The summoned car's shot.
class CarShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
