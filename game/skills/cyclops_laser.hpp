#pragma once
#include "game/skills/laser.hpp"

namespace game {

// The cyclops's eye beam.
class CyclopsLaser : public Laser {
public:
    std::vector<std::string> scenes() const override;

protected:
    void ready() override;
};

}  // namespace game
