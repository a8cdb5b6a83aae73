#pragma once
#include "game/skills/laser.hpp"

namespace game {

// The rabbit's beam.
class RabbitLaser : public Laser {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
