/*
 * Steps a whole number with two buttons, faster the longer one is held. A press calls change() at
 * once, which starts the one-shot timer whose timeout calls change() again, until the button is
 * released or the value reaches a bound. Buttons and setters both go through refresh(), which
 * clamps the value, updates the controls and announces it.
 */
#include "game/ui/spin.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/timer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"

namespace game {

Spin::Spin(std::string name) : engine::HBoxContainer(std::move(name)) {
    down_ = make_child<engine::Button>("\u25C0", "Down");
    label_ = make_child<engine::Label>("0", "Value");
    up_ = make_child<engine::Button>("\u25B6", "Up");
    for (engine::Button* b : {down_, up_}) {
        b->set_auto_translate(false);
        b->set_focus_mode(engine::FocusMode::None);
        b->set_custom_minimum_size({32, 32});
        b->button_up.connect(this, [this] { release(); });
    }
    down_->button_down.connect(this, [this] { press(-1); });
    up_->button_down.connect(this, [this] { press(1); });
    label_->set_auto_translate(false);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    label_->set_custom_minimum_size({48, 0});
    label_->set_h_size_flags(engine::kSizeExpandFill);
    timer_ = make_child<engine::Timer>("Repeat");
    timer_->set_one_shot(true);
    timer_->timeout.connect(this, [this] { change(); });
    refresh();
}

void Spin::set_step(int s) { step_ = std::clamp(s, 1, 100); }
void Spin::set_change_interval(double seconds) { change_interval_ = std::clamp(seconds, 0.2, 2.0); }

void Spin::set_min(int v) {
    // Capped at max_, because the clamps need min_ <= max_: with a maximum of 10, set_min(15)
    // stores 10. To move the range upwards, set the maximum first.
    min_ = std::min(v, max_);
    refresh(true);
}

void Spin::set_max(int v) {
    max_ = std::max(v, min_);
    refresh(true);
}

void Spin::set_value(int v) {
    value_ = v;
    refresh(true);
}

bool Spin::repeating() const { return !timer_->is_stopped(); }

void Spin::refresh(bool automatic) {
    // With automatic refresh off the setters only store; clamping, display and signal wait for a
    // later refresh.
    if (automatic && !auto_refresh_enabled) return;
    value_ = std::clamp(value_, min_, max_);
    label_->set_text(std::to_string(value_));
    up_->set_disabled(value_ >= max_);
    down_->set_disabled(value_ <= min_);
    if (emitting) value_changed.emit(value_);
    if (value_ <= min_ || value_ >= max_) stop_repeat();
}

void Spin::press(int direction) {
    direction_ = direction >= 0 ? 1 : -1;
    wait_ = change_interval_;
    change();
}

void Spin::release() { stop_repeat(); }

void Spin::stop_repeat() {
    timer_->stop();
    factor_ = 1.0;
}

void Spin::change() {
    // Work in 64 bits and clamp: a long hold makes big steps, which must not wrap the value.
    const double amount = std::trunc(static_cast<double>(step_) * direction_ * factor_);
    const double next = std::clamp(static_cast<double>(value_) + amount, static_cast<double>(min_),
                                    static_cast<double>(max_));
    value_ = static_cast<int>(next);
    // From an interval of 0.5 the waits are 0.3, 0.18, 0.108 and 0.0648 s; from then on the wait
    // stays and the factor grows by half per tick.
    if (wait_ > 0.1) {
        wait_ *= 0.6;
    } else {
        // The factor grows no further than a step that crosses the whole range: beyond that a
        // long hold would overflow it.
        factor_ = std::min(factor_ * 1.5, std::max(1.0, static_cast<double>(max_) - static_cast<double>(min_)));
    }
    // Started before refresh(), which stops it again at a bound; in the reverse order it would
    // keep ticking there.
    timer_->start(wait_);
    refresh();
}

}  // namespace game
