#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "game/combat/character_range.hpp"

namespace game {

// A search area: a side's shared target search, or a searching bullet skill's.
class SeekRange : public CharacterRange {
public:
    explicit SeekRange(std::string name = "SeekRange");
    engine::Signal<HitRange*> find_enemy;

protected:
    void new_enemy_entered(HitRange* area) override { find_enemy.emit(area); }
};

}  // namespace game
