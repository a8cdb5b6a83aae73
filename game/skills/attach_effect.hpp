#pragma once
#include "game/skills/buff.hpp"

namespace game {

// A status effect on an enemy fighter (or a burn or curse on the castle), started by a hit.
class AttachEffect : public Buff {
public:
    AttachEffect() : Buff("AttachEffect") {}
    double skill_damage = 1.0;  // the hit's damage that the effect's ticks scale
    void recycle() override {
        Buff::recycle();
        skill_damage = 1.0;
    }
};

}  // namespace game
