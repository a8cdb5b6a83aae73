#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Fire and ice bolts mixed at random.
class FireAndIce : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
