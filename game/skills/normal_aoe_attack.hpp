#pragma once
#include "game/skills/normal_attack.hpp"

namespace game {

// The plain attack that strikes every enemy it reaches at once.
class NormalAoeAttack : public NormalAttack {
public:
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
