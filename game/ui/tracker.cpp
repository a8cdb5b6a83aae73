/*
 * Samples the icon's position once per frame while tracking and keeps the newest max_count points
 * as the line. The icon is moved from outside; start() begins the sampling and init_texture() ends
 * it.
 */
#include "game/ui/tracker.hpp"

#include "engine/scene/sprite_2d.hpp"

namespace game {

Tracker::Tracker(std::string name) : engine::Line2D(std::move(name)) {
    set_antialiased(true);
    set_width(6.0f);
    set_color({1.0f, 0.95f, 0.7f, 0.55f});
    sprite_ = make_child<engine::Sprite2D>("Icon");
    hide();
    set_process(false);
}

void Tracker::start(engine::Vec2 position) {
    sprite_->set_position(position);
    tracking_ = true;
    set_process(true);
    show();
}

void Tracker::init_texture(engine::TextureId texture) {
    sprite_->set_texture(texture);
    tracking_ = false;
    set_process(false);
    hide();
}

void Tracker::add_point(engine::Vec2 point) {
    // Index 0 is the oldest point, so trimming there shortens the tail and keeps the end at the
    // icon.
    engine::Line2D::add_point(point);
    while (points().size() > max_count) remove_point(0);
}

void Tracker::set_icon_scale(engine::Vec2 s) { sprite_->set_scale(s); }

void Tracker::process(double) {
    if (tracking_) add_point(sprite_->position());
}

}  // namespace game
