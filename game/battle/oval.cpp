/*
 * Draws a ground shadow and fades it between day and night: entering the tree subscribes to the
 * weather's signal and starts a fade, and leaving the tree ends both.
 */
#include "game/battle/oval.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "game/battle/weather.hpp"
#include "game/services.hpp"

namespace game {

Oval::Oval() : engine::Node2D("Oval") {
    shadow_ = make_child<engine::Sprite2D>("Shadow");
    shadow_->set_texture(engine::textures().load("art/battlefield/oval.png"));
    shadow_->set_self_modulate(COLOR);
}

Oval::~Oval() { day_night_.disconnect(); }

void Oval::enter_tree() {
    // Dropping the old connection first leaves one subscription however often the node enters the
    // tree.
    day_night_.disconnect();
    if (has_services()) day_night_ = svc().weather.day_night_changed.connect([this] { start(); });
    start();
}

void Oval::exit_tree() {
    day_night_.disconnect();
    if (tween_) tween_->kill();
}

void Oval::start() {
    if (!is_inside_tree()) return;
    if (tween_) tween_->kill();
    const float target = has_services() && svc().weather.is_night() ? NIGHT_ALPHA : 1.0f;
    tween_ = engine::create_tween(this);
    // Starting from the present alpha lets a fade cut short at 0.7 turn round without a jump.
    tween_->tween_property<float>([this](float a) { set_modulate(modulate().with_alpha(a)); }, modulate().a, target,
                                  FADE_DURATION);
}

void Oval::alpha(float f) { shadow_->set_modulate(shadow_->modulate().with_alpha(f)); }

}  // namespace game
