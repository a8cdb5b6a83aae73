#pragma once
#include "game/skills/area_skill.hpp"

namespace game {

// A black hole that pulls the field together, stronger the fewer monsters are left.
class BlackHoleSkill : public AreaSkill {
public:
    static constexpr double INTERVAL = 0.8;
    static constexpr double DURATION = 3.2;
    static constexpr double MIN_COUNT = 30.0;
    // The few-monsters factor for this many monsters left.
    static double few_monsters_bonus(double nilm, int left);
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    void start(SkillOwner& owner) override;

protected:
    void ready() override;
    double extra_factor() const override;
};

}  // namespace game
