#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// A small round shot fired as an aimed volley.
class RangedAttack : public BulletSkill {
public:
    static constexpr float RADIUS = 4.0f;
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
