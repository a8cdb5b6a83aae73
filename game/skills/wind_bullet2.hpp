#pragma once
#include "game/skills/single_bullet.hpp"

namespace game {

// A gust with no hit limit of its own; the skill that fires it sets the limit afterwards.
class WindBullet2 : public SingleBullet {
public:
    WindBullet2() : SingleBullet("WindBullet2") {}

protected:
    void ready() override {
        SingleBullet::ready();
        free_count = -1;
    }
};

}  // namespace game
