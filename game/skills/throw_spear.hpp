#pragma once
#include "game/skills/throw_skill.hpp"

namespace game {

// The orc hunter's spears: each lands in an earth blast that hits bosses and the wounded
// harder; every wave also carries the skill's castle effects.
class ThrowSpear : public ThrowSkill {
public:
    std::vector<std::string> scenes() const override;
    std::vector<std::string> fake_bullets() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
    void do_shoot() override;
};

}  // namespace game
