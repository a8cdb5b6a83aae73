/*
 * Turns pointer and key events into button signals and keeps the held, toggled and disabled states
 * that draw_mode maps to a look. A press in gui_input starts a hold, process repeats the
 * activation while the hold lasts, and a release inside ends it through release_hold and then
 * activate. Keys skip the hold and go straight to activate.
 */
#include "engine/ui/base_button.hpp"

#include "engine/ui/pointer.hpp"

namespace engine {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

void BaseButton::set_disabled(bool on) {
    if (disabled_ == on) return;
    disabled_ = on;
    // A hold in progress ends here with button_up but without activating, since a disabled button
    // swallows the release that follows.
    if (on) release_hold();
    queue_redraw();
}

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode_ || pressed_ == on) return;
    pressed_ = on;
    queue_redraw();
    on_toggled(on);
    toggled.emit(on);
}

void BaseButton::set_pressed_no_signal(bool on) {
    if (!toggle_mode_) return;
    pressed_ = on;
    queue_redraw();
}

void BaseButton::set_repeat(double delay, double interval) {
    repeat_delay_ = delay;
    repeat_interval_ = interval;
}

BaseButton::DrawMode BaseButton::draw_mode() const {
    if (forced_mode_) return *forced_mode_;
    if (disabled_) return DrawMode::Disabled;
    // A held button whose pointer has slid off falls through to the looks below, which shows that
    // releasing there will not activate it.
    if (held_ && inside_) return DrawMode::Pressed;
    if (toggle_mode_ && pressed_) return is_hovered() ? DrawMode::HoverPressed : DrawMode::Pressed;
    if (is_hovered()) return DrawMode::Hover;
    return DrawMode::Normal;
}

void BaseButton::activate() {
    if (toggle_mode_) {
        pressed_ = !pressed_;
        queue_redraw();
        on_toggled(pressed_);
        toggled.emit(pressed_);
    }
    on_pressed();
    pressed.emit();
}

void BaseButton::release_hold() {
    if (!held_) return;
    held_ = false;
    set_process(false);
    queue_redraw();
    button_up.emit();
}

void BaseButton::gui_input(const InputEvent& ev) {
    if (auto p = primary_pointer(ev)) {
        if (disabled_) {
            if (p->phase != PointerPhase::Move) accept_event();
            return;
        }
        switch (p->phase) {
            case PointerPhase::Press:
                held_ = true;
                inside_ = true;
                repeated_ = false;
                hold_time_ = 0.0;
                next_repeat_ = repeat_delay_;
                if (repeat_delay_ > 0.0) set_process(true);
                queue_redraw();
                button_down.emit();
                accept_event();
                break;
            case PointerPhase::Release: {
                if (!held_) break;
                // A hold that has repeated has already sent pressed, so its release adds no
                // further one.
                const bool fire = has_point(p->position) && !repeated_;
                // The hold ends before activate runs, so button_up comes before pressed and
                // handlers see the button as no longer held.
                release_hold();
                accept_event();
                if (fire) activate();
                break;
            }
            case PointerPhase::Move:
                if (held_) {
                    const bool in = has_point(p->position);
                    if (in != inside_) queue_redraw();
                    inside_ = in;
                }
                break;
        }
        return;
    }
    if (!disabled_ && is_activate_key(ev)) {
        accept_event();
        activate();
    }
}

void BaseButton::pointer_cancelled() { release_hold(); }

void BaseButton::process(double delta) {
    if (!held_ || repeat_delay_ <= 0.0) {
        set_process(false);
        return;
    }
    hold_time_ += delta;
    // The loop catches up after a long frame: with delay 0.5 and interval 0.1, a hold time of 0.72
    // gives activations for 0.5, 0.6 and 0.7.
    while (hold_time_ >= next_repeat_ && inside_) {
        repeated_ = true;
        activate();
        if (repeat_interval_ <= 0.0) {
            set_process(false);
            break;
        }
        next_repeat_ += repeat_interval_;
    }
}

}  // namespace engine
