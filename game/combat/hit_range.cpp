/*
 * Applies the body's layers on construction and picks the aim point: the castle flag wins over the
 * owner, and the node's own position comes last.
 */
#include "game/combat/hit_range.hpp"

#include "game/combat/hitable.hpp"

namespace game {

HitRange::HitRange(std::string name) : CharacterRange(std::move(name)) { apply_layers(); }

Hitable* HitRange::owner() const { return dynamic_cast<Hitable*>(parent()); }

engine::Vec2 HitRange::real_global_position(engine::Vec2 from) const {
    if (castle) return {shape_global_transform().origin.x, from.y};
    if (Hitable* o = owner()) return o->real_global_position();
    return global_position();
}

}  // namespace game
