#pragma once
#include "game/skills/throw_skill.hpp"

namespace game {

// Danta's boxes: a bomb or a gift thrown at random, each bursting into a dark explosion that
// may carry a deadly gift.
class ThrowBox : public ThrowSkill {
public:
    std::vector<std::string> scenes() const override;
    std::vector<std::string> fake_bullets() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
