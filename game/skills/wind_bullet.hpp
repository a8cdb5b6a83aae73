#pragma once
#include "game/skills/area_bullet.hpp"

namespace game {

// A drifting gust: it passes the top and bottom walls, ends at the side walls unless it bounces,
// and hits harder the nearer its target stands to the right edge of the field.
class WindBullet : public AreaBullet {
public:
    explicit WindBullet(std::string name = "WindBullet") : AreaBullet(std::move(name)) {}

    double extra_scale(const Hitable& enemy) const override;

protected:
    void ready() override;
};

}  // namespace game
