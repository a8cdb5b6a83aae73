/*
 * Turns a single press into a question and a second press into the confirmed signal. The caption
 * itself is the state: asking() is true while the shown text differs from button_text_, so
 * restoring the caption ends the question. Three timers bound it: one expires the question, one
 * lifts the initial disabling, and a repeating one refreshes the countdown.
 */
#include "game/ui/confirm_button.hpp"

#include <cmath>
#include <cstdio>

#include "engine/time/timer.hpp"

namespace game {

namespace {
constexpr double kCountDownPeriod = 0.25;
}

ConfirmButton::ConfirmButton(std::string button_text, std::string name)
    : ResizeButton(button_text, std::move(name)), button_text_(std::move(button_text)) {
    confirm_timer_ = make_child<engine::Timer>("ConfirmTimer");
    confirm_timer_->set_one_shot(true);
    confirm_timer_->timeout.connect(this, [this] { on_confirm_timeout(); });
    disable_timer_ = make_child<engine::Timer>("DisableTimer");
    disable_timer_->set_one_shot(true);
    disable_timer_->timeout.connect(this, [this] { on_disable_timeout(); });
    count_down_timer_ = make_child<engine::Timer>("CountDownTimer");
    count_down_timer_->set_wait_time(kCountDownPeriod);
    count_down_timer_->timeout.connect(this, [this] { refresh_count_down(); });
}

void ConfirmButton::ready() {
    ResizeButton::ready();
    set_text(button_text_);
}

void ConfirmButton::set_button_text(std::string key) {
    // Asked before the key changes, because asking() compares against button_text_. A pending
    // question stays on screen and the new caption appears when it ends.
    const bool showing = !asking();
    button_text_ = std::move(key);
    if (showing) set_text(button_text_);
}

void ConfirmButton::on_pressed() {
    if (!need_confirm) {
        confirmed.emit();
        return;
    }
    confirm_timer_->stop();
    if (!asking()) {
        set_text(confirm_text);
        double window = confirm_duration;
        if (need_disable) {
            set_disabled(true);
            disable_timer_->start(disable_duration);
            // The disabled time is added, so the full confirm_duration remains usable: by default
            // 1 + 3 = 4 s in total.
            window += disable_duration;
            if (count_down) {
                refresh_count_down();
                count_down_timer_->start();
            }
        }
        confirm_timer_->start(window);
        return;
    }
    set_text(button_text_);
    confirmed.emit();
}

void ConfirmButton::refresh_count_down() {
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s(%d)", translate(confirm_text).c_str(),
                  static_cast<int>(std::lround(disable_timer_->time_left())));
    set_text(caption);
}

void ConfirmButton::on_disable_timeout() {
    set_disabled(false);
    count_down_timer_->stop();
    set_text(confirm_text);
}

void ConfirmButton::on_confirm_timeout() { set_text(button_text_); }

}  // namespace game
