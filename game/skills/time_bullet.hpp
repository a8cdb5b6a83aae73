#pragma once
#include "game/skills/area_bullet.hpp"

namespace game {

// An explosion that hits harder the nearer its target stands to the left edge of the field.
class TimeBullet : public AreaBullet {
public:
    explicit TimeBullet(std::string name = "TimeBullet") : AreaBullet(std::move(name)) {}

    double extra_scale(const Hitable& enemy) const override;

    // The factor of a bonus d pixels from its edge: fading from `strength` at the edge to 1 at
    // `fading` × (1 - 1 / strength), never below 1; 1 for a strength of 1 or less.
    static double distance_factor(double strength, double d, double fading);

protected:
    void ready() override;
};

}  // namespace game
