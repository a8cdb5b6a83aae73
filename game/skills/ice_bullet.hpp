#pragma once
#include "game/skills/single_bullet.hpp"

namespace game {

// More damage against frozen targets; its hit shape stretches with the game speed and its split children are pale cyan.
class IceBullet : public SingleBullet {
public:
    IceBullet() : SingleBullet("IceBullet") {}
    double damage_to_freeze = 1.0;
    double extra_scale(const Hitable& enemy) const override;

protected:
    void ready() override;
};

}  // namespace game
