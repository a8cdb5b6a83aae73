#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/combat/character_area.hpp"

namespace game {

class HitRange;
class Wall;

// A bullet's sensor: reports each enemy body it touches and each wall of the field it reaches.
class HitArea : public CharacterArea {
public:
    explicit HitArea(std::string name = "HitArea");

    // The enemy bodies inside now, in order of entry.
    const std::vector<HitRange*>& current_enemies() const { return current_enemies_; }

    engine::Signal<HitRange*> hit;
    engine::Signal<Wall*> hit_on_wall;

private:
    std::vector<HitRange*> current_enemies_;
};

}  // namespace game
