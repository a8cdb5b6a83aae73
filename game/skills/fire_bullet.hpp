#pragma once
#include "game/skills/single_bullet.hpp"

namespace game {

// A factor on the hits made with no rebound left: every hit of a bullet without rebounds, the last hit of a rebounding chain.
class FireBullet : public SingleBullet {
public:
    FireBullet() : SingleBullet("FireBullet") {}
    double last_rebounce_scale = 1.0;
    double extra_scale(const Hitable& enemy) const override;
};

}  // namespace game
