#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// The imp's fire shot.
class ImpShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
