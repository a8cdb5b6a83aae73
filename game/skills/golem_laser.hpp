#pragma once
#include "game/skills/laser.hpp"

namespace game {

// The golem's beam, the plain laser.
class GolemLaser : public Laser {
public:
};

}  // namespace game
