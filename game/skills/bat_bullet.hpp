#pragma once
#include "game/skills/single_bullet.hpp"

namespace game {

// More damage against healthier targets: the hit-point ratio times damage_scale_by_hp, within [1, damage_scale_by_hp].
class BatBullet : public SingleBullet {
public:
    BatBullet() : SingleBullet("BatBullet") {}
    double damage_scale_by_hp = 1.0;
    double extra_scale(const Hitable& enemy) const override;
};

}  // namespace game
