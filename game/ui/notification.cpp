/*
 * Plays a pooled toast's whole life as one tween chain: appear, wait, leave, then hand itself back
 * to the pool. show_notification() starts the chain, and its last step calls start_recycle().
 * recycle() stops the tween and restores neutral values, so that the next use starts without
 * leftovers. Opacity fades the whole toast, while movement is applied to the inner box.
 */
#include "game/ui/notification.hpp"

#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {

Notification::Notification(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_custom_minimum_size({WIDTH, HEIGHT});
    // The slide moves this inner box, not the toast itself, whose own position belongs to the
    // container that lists it.
    box_ = make_child<engine::Control>("Box");
    box_->set_mouse_filter(engine::MouseFilter::Ignore);
    box_->set_size({WIDTH, HEIGHT});
    panel_ = box_->make_child<engine::Panel>("Panel");
    panel_->set_mouse_filter(engine::MouseFilter::Ignore);
    panel_->set_size({WIDTH, HEIGHT});
    label_ = box_->make_child<engine::Label>(std::string(), "Label");
    label_->set_size({WIDTH, HEIGHT});
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    set_opacity(0.0f);
}

void Notification::register_scene(Pool& pool) {
    pool.set_scene(Pool::NOTIFICATION, [] { return std::make_unique<Notification>(); });
}

void Notification::show_notification(std::string_view text, bool instant, int position) {
    // An older chain left running would fight over opacity and position, and its final callback
    // would recycle the toast too early.
    if (tween_) tween_->kill();
    label_->set_text(std::string(text));
    // Every time is scaled by the game speed, so that under the engine's time scale a toast
    // lasts the same real time at any speed.
    const double s = svc().global.speed_scale();
    const double h = s * position * DELAY;
    box_->set_position({0.0f, instant ? 0.0f : START_Y});
    tween_ = engine::create_tween(this);
    if (instant) {
        const double d = s / 2.0;
        panel_->set_opacity(0.9f);
        set_opacity(1.0f);
        tween_->tween_interval(2.0 * d + h);
        tween_->tween_method<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, 0.2 * d);
        // At speed scale 1, an instant toast at position 3 waits 1.0 + 0.6 s and fades for 0.1 s,
        // 1.7 s in all.
        lifetime_ = 2.2 * d + h;
    } else {
        const double d = s;
        panel_->set_opacity(1.0f);
        set_opacity(0.0f);
        tween_->tween_method<float>([this](float a) { set_opacity(a); }, 0.0f, 1.0f, 0.2 * d);
        tween_->tween_method<float>([this](float y) { box_->set_position({0.0f, y}); }, START_Y, 0.0f, d)
            .set_trans(engine::TransitionType::Quad)
            .set_ease(engine::EaseType::In);
        tween_->tween_interval(2.0 * d + h);
        tween_->tween_method<float>([this](float y) { box_->set_position({0.0f, y}); }, 0.0f, -HEIGHT, 0.2 * d);
        tween_->parallel().tween_method<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, 0.2 * d);
        // The sum of the steps above: 0.2 + 1 + 2 + 0.2, the two parallel exit tweens counting
        // once. Position 3 at speed scale 1 gives 4.0 s. Change it together with the steps.
        lifetime_ = 3.4 * d + h;
    }
    tween_->tween_callback([this] { start_recycle(); });
}

void Notification::start_recycle() { svc().pool.recycle(Pool::NOTIFICATION, this); }

void Notification::recycle() {
    if (tween_) tween_->kill();
    tween_.reset();
    set_opacity(0.0f);
    panel_->set_opacity(1.0f);
    box_->set_position({0.0f, 0.0f});
}

}  // namespace game
