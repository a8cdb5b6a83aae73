#pragma once
#include "game/skills/to_target_skill.hpp"

namespace game {

// An earth blast on each target.
class EarthStrike : public ToTargetSkill {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
