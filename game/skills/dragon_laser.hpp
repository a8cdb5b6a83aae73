#pragma once
#include "game/skills/laser.hpp"

namespace game {

// The dragon's breath beam.
class DragonLaser : public Laser {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
