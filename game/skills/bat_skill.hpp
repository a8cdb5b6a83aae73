#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Grim's bats: they stick to what they bite, and bite the healthy harder.
class BatSkill : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
