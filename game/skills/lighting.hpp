#pragma once
#include "game/skills/bullet_skill.hpp"

namespace game {

// Aella's chain lightning: split children keep their size and each needs a target of its own.
class Lighting : public BulletSkill {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    bool must_have_target() const override { return true; }

protected:
    void ready() override;
};

}  // namespace game
