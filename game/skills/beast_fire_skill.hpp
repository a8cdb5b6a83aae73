#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// The beast's fire rain.
class BeastFireSkill : public AreaSkill {
public:
    BeastFireSkill();
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;

protected:
    void ready() override;
};

}  // namespace game
