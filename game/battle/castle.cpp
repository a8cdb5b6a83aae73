#include "game/battle/castle.hpp"

namespace game {

Castle::Castle() : engine::Node2D("Castle") {}

float Castle::left_edge() const { return to_global({left_hit_x, 0.0f}).x; }

float Castle::right_edge() const { return to_global({right_hit_x, 0.0f}).x; }

}  // namespace game
