/*
 * Declares a bullet skill that registers its bullet in ready and sets per-bullet factors in
 * config_bullet.
 */
#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Icy's ice bolts.
class IceShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
