#pragma once
#include "game/skills/buff.hpp"

namespace game {

// An ally effect on a fighter of the caster's side.
class BoostEffect : public Buff {
public:
    BoostEffect() : Buff("BoostEffect") {}
};

}  // namespace game
