#include "game/combat/hit_area.hpp"

#include <algorithm>

#include "game/combat/hit_range.hpp"
#include "game/combat/wall.hpp"

namespace game {

HitArea::HitArea(std::string name) : CharacterArea(std::move(name)) {
    // Not bound to this node's identity: a pooled bullet's sensor keeps its reports after reuse.
    area_entered.connect([this](engine::Area2D* a) {
        if (auto* body = dynamic_cast<HitRange*>(a)) {
            current_enemies_.push_back(body);
            hit.emit(body);
        } else if (auto* wall = dynamic_cast<Wall*>(a)) {
            hit_on_wall.emit(wall);
        }
    });
    area_exited.connect([this](engine::Area2D* a) {
        auto it = std::find(current_enemies_.begin(), current_enemies_.end(), a);
        if (it != current_enemies_.end()) current_enemies_.erase(it);
    });
}

}  // namespace game
