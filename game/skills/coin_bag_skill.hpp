#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Greed's coin bags, which rob the wallet when they hit the wall.
class CoinBagSkill : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
