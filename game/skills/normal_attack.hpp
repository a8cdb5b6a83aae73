#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// The plain attack of fighters and minions: one direct bullet a wave at the fighter's current
// enemy, whatever the projectile count.
class NormalAttack : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
    void do_shoot() override;
};

}  // namespace game
