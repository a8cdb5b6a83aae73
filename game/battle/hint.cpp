/*
 * Shows, hides and shakes the marker, rescaling its shake whenever the game speed changes.
 */
#include "game/battle/hint.hpp"

#include <cmath>

#include "engine/resources/texture_table.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

Hint::Hint() : engine::Sprite2D("Hint") {
    set_texture(engine::textures().load("art/battlefield/hint.png"));
    set_visible(false);
    set_process(false);
}

Hint::~Hint() { speed_.disconnect(); }

void Hint::enter_tree() {
    speed_.disconnect();
    if (has_services()) speed_ = svc().global.speed_changed.connect([this] { follow_speed(); });
    follow_speed();
}

void Hint::follow_speed() {
    const double speed = has_services() ? svc().global.speed_scale() : 1.0;
    // At game speed 2 this gives 0.5, which cancels the doubled delta; a speed of zero cannot be
    // divided by, so 1 stands in.
    animation_speed_ = speed > 0.0 ? 1.0 / speed : 1.0;
}

void Hint::show_hint(bool b) {
    follow_speed();
    set_visible(b);
    shaking_ = b;
    phase_ = 0.0;
    set_rotation(0.0f);
    set_process(b);
}

void Hint::process(double delta) {
    if (!shaking_) return;
    // The wrap keeps the phase from 0 up to, but not including, 1.
    phase_ = std::fmod(phase_ + delta * animation_speed_ / SHAKE_PERIOD, 1.0);
    set_rotation(SHAKE_ANGLE * static_cast<float>(std::sin(phase_ * 2.0 * M_PI)));
}

}  // namespace game
