/*
 * Applies the ice bullet's own settings after the base setup and scales hits on frozen characters
 * by damage_to_freeze.
 */
#include "game/skills/ice_bullet.hpp"

#include "game/combat/character.hpp"

namespace game {

void IceBullet::ready() {
    SingleBullet::ready();
    handle_game_speed = true;
    split_modulate = engine::Color{0.64f, 0.88f, 0.88f, 1.0f};
}

double IceBullet::extra_scale(const Hitable& enemy) const {
    // Null for a target that is no Character, which then takes the neutral 1.0.
    const auto* fighter = dynamic_cast<const Character*>(&enemy);
    return fighter && fighter->freezed() ? damage_to_freeze : 1.0;
}

}  // namespace game
