/*
 * Declares a bullet skill that registers its bullet in ready and adjusts bullets through
 * config_bullet.
 */
#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Sparky's fire bolts.
class FireShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
