/*
 * Keeps an area's collision bits in step with its side: set_type stores the side, and apply_layers
 * turns it into a mask, a layer or both, as collision_type() asks.
 */
#include "game/combat/character_area.hpp"

#include "game/combat/side.hpp"
#include "game/core/log.hpp"

namespace game {

// While this constructor runs, collision_type() is still this class's own, so only the mask is
// set; a subclass's choice counts from the next apply_layers().
CharacterArea::CharacterArea(std::string name) : engine::Area2D(std::move(name)) { apply_layers(); }

std::uint32_t CharacterArea::layer_of(std::string_view side) {
    return Side::is_enemy(side) ? ENEMY_LAYER : PLAYER_LAYER;
}

std::uint32_t CharacterArea::mask_of(std::string_view side) {
    // An enemy area gets 1 | 128 = 129.
    return (Side::is_enemy(side) ? PLAYER_LAYER : ENEMY_LAYER) | WALL;
}

void CharacterArea::set_type(std::string_view side) {
    if (side != Side::PLAYER && side != Side::ENEMY) {
        log::warning("CharacterArea " + name() + ": unknown side \"" + std::string(side) + "\"");
        return;
    }
    type_ = std::string(side);
    apply_layers();
}

void CharacterArea::apply_layers() {
    const CollisionUse use = collision_type();
    if (use != CollisionUse::Layer) set_collision_mask(mask_of(type_));
    if (use != CollisionUse::Mask) set_collision_layer(layer_of(type_));
}

void CharacterArea::set_hiding(bool b) {
    hiding_ = b;
    hiding_changed.emit(b);
}

}  // namespace game
