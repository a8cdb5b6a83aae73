#pragma once
#include "game/skills/buff.hpp"

namespace game {

// A castle effect, started by a cast.
class CastleEffect : public Buff {
public:
    CastleEffect() : Buff("CastleEffect") {}
    double repair_scale = 1.0;  // factor on the castle's repairs ("repair_master")
    void recycle() override {
        Buff::recycle();
        repair_scale = 1.0;
    }
};

}  // namespace game
