/*
 * Turns presses and releases on one object into click, double-click, long-press and drag signals,
 * using two one-shot timers. A press enters through pointer_on_object and set_pressed; a release
 * over the object leads to judge_click, at once or after the click wait. A release elsewhere is
 * handled by pointer_anywhere and gives no click. Being in the tree is what registers the object
 * with Clickables, which delivers these events.
 */
#include "game/core/clickable.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "game/core/clickables.hpp"
#include "game/services.hpp"

namespace game {

Clickable::Clickable(std::string name) : engine::Area2D(std::move(name)) {
    // Gesture timings are the player's hand, not the game's speed.
    click_timer_ = make_child<engine::Timer>("ClickTimer");
    click_timer_->set_one_shot(true);
    click_timer_->set_ignore_time_scale(true);
    click_timer_->timeout.connect(this, &Clickable::judge_click);
    press_timer_ = make_child<engine::Timer>("PressTimer");
    press_timer_->set_one_shot(true);
    press_timer_->set_ignore_time_scale(true);
    press_timer_->timeout.connect(this, [this] {
        // A release does not stop this timer, so the flag is checked to keep a short press from
        // being announced as a long one.
        if (pressing_) pressing.emit(true);
    });
}

Clickable::~Clickable() = default;

void Clickable::set_click_wait(double seconds) { click_wait_ = std::clamp(seconds, 0.0, 0.5); }

void Clickable::set_abort_click_duration(double seconds) { abort_click_duration_ = std::clamp(seconds, 0.1, 2.0); }

void Clickable::enter_tree() {
    // A sprite set directly wins over the path. If the path leads to something other than a
    // CanvasItem, the handle stays empty and nothing dims.
    if (!sprite_path.empty() && !sprite_.get())
        sprite_ = engine::Weak<engine::CanvasItem>(dynamic_cast<engine::CanvasItem*>(get_node(sprite_path)));
    if (has_services()) svc().clickables.add_known(this);
}

void Clickable::exit_tree() {
    if (has_services()) svc().clickables.remove_known(this);
    // Stopping both timers keeps a pending click or long press from firing after the object has
    // left the tree.
    click_timer_->stop();
    press_timer_->stop();
    pressing_ = false;
}

double Clickable::now() const { return tree() ? tree()->seconds_since_start() : 0.0; }

bool Clickable::contains_point(engine::Vec2 world) const {
    const auto& s = shape();
    // A hidden object (a building not shown yet, the pool before its trees grow) takes no press.
    if (!s || !is_inside_tree() || !is_visible_in_tree()) return false;
    // A circle of radius 0 stands for the point, so the ordinary shape overlap test can be used;
    // it is built once and shared.
    static const auto point = engine::Shape2D::circle(0.0f);
    return engine::Shape2D::overlaps(*s, shape_global_transform(), *point, engine::Transform2D::translation(world));
}

void Clickable::set_pressed(bool b) {
    // Only a press sets the time; judge_click needs it unchanged after the release.
    if (b) last_click_ = now();
    pressing_ = b;
    if (engine::CanvasItem* s = sprite_.get()) {
        engine::Color c = s->modulate();
        c.a = b ? click_alpha : 1.0f;
        s->set_modulate(c);
    }
    // With can_abort the press is announced by the timer instead, while the release below is
    // announced directly. A listener can thus get pressing(false) after a short press without a
    // preceding true.
    if (b && can_abort) {
        press_timer_->start(abort_click_duration_);  // restarts a wait still running
        return;
    }
    pressing.emit(b);
}

void Clickable::pointer_anywhere(const engine::InputEvent& event, engine::Vec2 world, bool over) {
    if (!pressing_ || !handle_input) return;
    if (over) drag_to_origin.emit();
    else dragging.emit(world);
    const auto* button = event.as<engine::MouseButtonEvent>();
    // A release over the object is left to pointer_on_object, which still needs pressing_ set to
    // count it as a click.
    if (button && button->button == engine::MouseButton::Left && !button->pressed && !over) {
        set_pressed(false);
        if (handle_drag) drag_to.emit(world);
    }
}

void Clickable::pointer_on_object(const engine::MouseButtonEvent& button) {
    if (!handle_input || button.button != engine::MouseButton::Left) return;
    if (!has_services() || svc().clickables.back() != this) return;
    click_timer_->stop();  // a new press cancels a pending click
    if (button.pressed) {
        // Remembered from the press, because the click is judged after the release.
        last_was_double_ = button.double_click;
        set_pressed(true);
    } else if (pressing_) {
        // The wait gives a second press time to cancel the first click, so a double click is not
        // preceded by a single one. With no wait, the click signal comes before pressing(false).
        if (click_wait_ > 0.0) click_timer_->start(click_wait_);
        else judge_click();
        set_pressed(false);
    }
}

void Clickable::judge_click() {
    // The time runs from the press to this moment, so it includes the click wait: with a limit of
    // 1.0 s and a wait of 0.2 s, a press held for 0.7 s is judged at about 0.9 s and clicks.
    if (can_abort && now() - last_click_ > abort_click_duration_) return;
    if (use_double_click && last_was_double_) double_click.emit();
    else click.emit();
}

}  // namespace game
