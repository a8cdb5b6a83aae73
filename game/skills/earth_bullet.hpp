#pragma once
#include "game/skills/area_bullet.hpp"

namespace game {

// An explosion that hits bosses and wounded targets harder.
class EarthBullet : public AreaBullet {
public:
    explicit EarthBullet(std::string name = "EarthBullet") : AreaBullet(std::move(name)) {}

    double damage_to_boss = 1.0;
    double damage_scale_by_hp = 1.0;  // at most this factor on a target near death

    double extra_scale(const Hitable& enemy) const override;
};

}  // namespace game
