#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// The gorilla's bananas, rolling in across the field.
class BananaSkill : public AreaSkill {
public:
    BananaSkill();
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
