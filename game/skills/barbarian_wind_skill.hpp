#pragma once
#include "game/skills/hit_area_skill.hpp"

namespace game {

// The barbarian's whirlwinds, stronger the lower his health and the more monsters are left.
class BarbarianWindSkill : public HitAreaSkill {
public:
    BarbarianWindSkill();
    static constexpr int MAX_COUNT = 30;
    // The factor for a caster at this share of its health (none: -1) with this many monsters left.
    static double strength(double less_hp_stronger, double hp_ratio, double blad, int left);
    std::vector<std::string> scenes() const override;
    void config_bullet(Bullet& bullet) override;
    bool must_have_target() const override { return true; }

protected:
    void ready() override;
};

}  // namespace game
