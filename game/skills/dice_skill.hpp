#pragma once
#include "game/skills/to_target_skill.hpp"

namespace game {

// The researcher's dice: castle effects, a chance of paper (growing or shrinking with
// "paper_master"), then a die on each target.
class DiceSkill : public ToTargetSkill {
public:
    static constexpr double MAX = 256.0;
    static constexpr double HALVE_BELOW = 0.3;
    static constexpr double DOUBLE_ABOVE = 0.7;

    double current_paper = 1.0;

    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    void reset_on_wave_start() override { current_paper = 1.0; }
    // The paper roll: paper for the player when "researcher" wins the draw.
    void research();

protected:
    void ready() override;
    void do_shoot() override;
};

}  // namespace game
