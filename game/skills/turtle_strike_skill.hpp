#pragma once
#include "game/skills/to_target_skill.hpp"

namespace game {

// The turtle's strikes on its targets.
class TurtleStrikeSkill : public ToTargetSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
