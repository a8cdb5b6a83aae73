#pragma once
#include "game/skills/teleport.hpp"

namespace game {

// The flash of a monster pushed away by a skill: a yellow start colour.
class TeleportEnemy : public Teleport {
public:
    TeleportEnemy() : Teleport("TeleportEnemy") {}

protected:
    void enter_tree() override;
};

}  // namespace game
