#pragma once
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/skills/bullet.hpp"

namespace game {

// A bullet that strikes its target without flying and without a hit area.
class DirectBullet : public Bullet {
public:
    explicit DirectBullet(std::string name = "DirectBullet") : Bullet(std::move(name), false) {}

    // Strikes `target`; a target freed, out of the tree or no longer alive ends the bullet instead.
    virtual void hit_enemy();
};

}  // namespace game
