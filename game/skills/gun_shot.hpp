/*
 * Declares a bullet skill that differs from its base in its scene and setup.
 */
#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Jax's gun.
class GunShot : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
