/*
 * Chains two animations: start() plays the opening, and its finished signal switches to the
 * lasting one.
 */
#include "game/skills/shield_sprite.hpp"

namespace game {

ShieldSprite::ShieldSprite() {
    set_name("ShieldSprite");
    animation_finished.connect([this] { on_animation_finished(); });
}

void ShieldSprite::start() { play(SHOW); }

void ShieldSprite::on_animation_finished() {
    if (animation() == SHOW) play(SHOWING);
}

}  // namespace game
